#include "project/profile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace ovrin {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t maxValueLength = 255; // the platform's read buffer of 256 bytes

std::string_view trim(std::string_view s)
{
    const auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool sameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch + 32) : ch; };
        return lower(x) == lower(y);
    });
}

// The name of a section header line, or false when the line is none.
bool sectionName(std::string_view line, std::string_view &name)
{
    line = trim(line);
    if (line.empty() || line.front() != '[')
        return false;
    line.remove_prefix(1);
    name = trim(line.substr(0, line.find(']')));
    return true;
}

// Splits a key line into name and value; false for comments and lines without "=".
bool entry(std::string_view line, std::string_view &key, std::string_view &value)
{
    const std::string_view trimmed = trim(line);
    if (trimmed.empty() || trimmed.front() == ';')
        return false;
    const std::size_t eq = trimmed.find('=');
    if (eq == std::string_view::npos)
        return false;
    key = trim(trimmed.substr(0, eq));
    value = trim(trimmed.substr(eq + 1));
    return true;
}

std::string reason(int error)
{
    return std::generic_category().message(error);
}

} // namespace

Profile::Profile(std::string_view content)
{
    if (content.substr(0, 3) == "\xEF\xBB\xBF") {
        m_bom = true;
        content.remove_prefix(3);
    }
    const std::size_t firstLf = content.find('\n');
    if (firstLf != std::string_view::npos && firstLf > 0 && content[firstLf - 1] == '\r')
        m_eol = "\r\n";
    m_finalEol = content.empty() || content.back() == '\n';
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string_view::npos)
            end = content.size();
        std::string_view line = content.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        m_lines.emplace_back(line);
        start = end + 1;
    }
}

std::string Profile::read(
    std::string_view section, std::string_view key, std::string_view fallback) const
{
    bool inSection = false;
    for (const std::string &line : m_lines) {
        std::string_view name, k, v;
        if (sectionName(line, name)) {
            if (inSection)
                break; // the first section of that name counts
            inSection = sameName(name, section);
        } else if (inSection && entry(line, k, v) && sameName(k, key)) {
            return std::string(v.substr(0, maxValueLength));
        }
    }
    return std::string(fallback);
}

void Profile::write(std::string_view section, std::string_view key, std::string_view value)
{
    std::string line = std::string(key) + "=" + std::string(value);
    std::replace(line.begin(), line.end(), '\r', ' ');
    std::replace(line.begin(), line.end(), '\n', ' ');

    std::size_t header = m_lines.size();
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        std::string_view name;
        if (sectionName(m_lines[i], name) && sameName(name, section)) {
            header = i;
            break;
        }
    }
    if (header == m_lines.size()) {
        std::string sectionLine(1, '[');
        (sectionLine += section) += ']';
        m_lines.push_back(std::move(sectionLine));
        m_lines.push_back(line);
        return;
    }
    std::size_t lastContent = header;
    for (std::size_t i = header + 1; i < m_lines.size(); ++i) {
        std::string_view name, k, v;
        if (sectionName(m_lines[i], name))
            break;
        if (entry(m_lines[i], k, v) && sameName(k, key)) {
            m_lines[i] = line;
            return;
        }
        if (!trim(m_lines[i]).empty())
            lastContent = i;
    }
    m_lines.insert(m_lines.begin() + std::ptrdiff_t(lastContent) + 1, line);
}

std::string Profile::text() const
{
    std::string out = m_bom ? "\xEF\xBB\xBF" : "";
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        out += m_lines[i];
        if (i + 1 < m_lines.size() || m_finalEol)
            out += m_eol;
    }
    return out;
}

Profile readProfileFile(const std::string &path)
{
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found)
        return Profile();
    if (status.type() == fs::file_type::directory)
        throw FileError("Не удалось прочитать файл " + path + ": " + reason(EISDIR));
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw FileError("Не удалось прочитать файл " + path + ": " + reason(errno ? errno : EIO));
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad())
        throw FileError("Не удалось прочитать файл " + path + ": " + reason(EIO));
    return Profile(content.str());
}

void writeFileAtomically(const std::string &path, const std::string &content)
{
    const auto fail = [&](int error) {
        throw FileError("Не удалось записать файл " + path + ": " + reason(error));
    };
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::directory)
        fail(EISDIR);
    const bool exists = status.type() != fs::file_type::not_found;
    const fs::perms anyWrite
        = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if (exists && (status.permissions() & anyWrite) == fs::perms::none)
        fail(EACCES);

    const fs::path target(path);
    std::string hidden(1, '.');
    (hidden += target.filename().string()) += ".saving";
    const fs::path temporary = target.parent_path() / hidden;
    {
        errno = 0;
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            fail(errno ? errno : EACCES);
        out.write(content.data(), std::streamsize(content.size()));
        out.flush();
        if (!out) {
            const int error = errno ? errno : EIO;
            out.close();
            fs::remove(temporary, ec);
            fail(error);
        }
        out.close();
        if (out.fail()) {
            fs::remove(temporary, ec);
            fail(errno ? errno : EIO);
        }
    }
    if (exists)
        fs::permissions(temporary, status.permissions(), ec);
    fs::rename(temporary, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        fail(ec.value());
    }
}

} // namespace ovrin
