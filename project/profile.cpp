#include "project/profile.h"

#include "model/number.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ovrin {

namespace fs = std::filesystem;

namespace {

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
    line = trimBlanks(line);
    if (line.empty() || line.front() != '[')
        return false;
    line.remove_prefix(1);
    name = trimBlanks(line.substr(0, line.find(']')));
    return true;
}

// Splits a key line into name and value; false for comments and lines without "=". The trim
// takes carriage returns too: of a line that ended in "\r\r\n" one is the line end, so a name
// or value must not depend on whether the other is written back.
bool entry(std::string_view line, std::string_view &key, std::string_view &value)
{
    const std::string_view trimmed = trimBlanks(line);
    if (trimmed.empty() || trimmed.front() == ';')
        return false;
    const std::size_t eq = trimmed.find('=');
    if (eq == std::string_view::npos)
        return false;
    key = trimBlanks(trimmed.substr(0, eq));
    value = trimBlanks(trimmed.substr(eq + 1));
    return true;
}

std::string systemMessage(int error)
{
    return std::generic_category().message(error);
}

std::string englishMessage(const std::string &path, FileOperation operation, FileProblem problem,
    int systemError, const std::string &detail)
{
    std::string text = operation == FileOperation::Open ? "cannot open "
        : operation == FileOperation::Read              ? "cannot read "
                                                        : "cannot write ";
    text += path;
    text += ": ";
    switch (problem) {
    case FileProblem::System:
        return text + systemMessage(systemError);
    case FileProblem::NotRegularFile:
        return text + "not a regular file";
    case FileProblem::TooLarge:
        return text + "larger than " + std::to_string(maxFileSize / (1024 * 1024)) + " MB";
    case FileProblem::NotInstrument:
        return text + "not an instrument file (none of its sections)";
    case FileProblem::ValueTooLong:
        break;
    }
    return text + "the text of " + detail + " is too long to be read back from the file";
}

} // namespace

FileError::FileError(std::string path, FileOperation operation, int systemError)
    : std::runtime_error(
        englishMessage(path, operation, FileProblem::System, systemError, std::string()))
    , m_path(std::move(path))
    , m_operation(operation)
    , m_problem(FileProblem::System)
    , m_systemError(systemError)
{
}

FileError::FileError(
    std::string path, FileOperation operation, FileProblem problem, std::string detail)
    : std::runtime_error(englishMessage(path, operation, problem, 0, detail))
    , m_path(std::move(path))
    , m_operation(operation)
    , m_problem(problem)
    , m_detail(std::move(detail))
{
}

std::string FileError::systemText() const
{
    return systemMessage(m_systemError);
}

namespace {

// Text from one encoding to another by the C library's iconv. What the input does not hold in
// its encoding (a lone surrogate, a stray byte, a cut last character) becomes U+FFFD, and the
// input goes on `step` bytes later: 2 in UTF-16, 1 in UTF-8.
std::string convert(std::string_view input, const char *to, const char *from, std::size_t step,
    std::string_view replacement)
{
    const iconv_t cd = ::iconv_open(to, from);
    if (cd == iconv_t(-1))
        throw std::system_error(errno, std::generic_category(), "iconv_open");
    struct Closer
    {
        iconv_t cd;
        ~Closer() { ::iconv_close(cd); }
    } closer { cd };
    std::string out(input.size() * 2 + 16, '\0');
    char *in = const_cast<char *>(input.data()); // iconv's old signature; it only reads
    std::size_t inLeft = input.size(), done = 0;
    while (inLeft > 0) {
        char *at = out.data() + done;
        std::size_t outLeft = out.size() - done;
        const std::size_t result = ::iconv(cd, &in, &inLeft, &at, &outLeft);
        done = out.size() - outLeft;
        if (result != std::size_t(-1))
            break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        // EILSEQ or EINVAL: one unit that is no character.
        out.replace(done, replacement.size(), replacement);
        done += replacement.size();
        if (out.size() - done < 16)
            out.resize(out.size() * 2);
        const std::size_t skip = std::min(step, inLeft);
        in += skip;
        inLeft -= skip;
        ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(done);
    return out;
}

std::string fromUtf16(std::string_view bytes, bool little)
{
    return convert(bytes, "UTF-8", little ? "UTF-16LE" : "UTF-16BE", 2, "\xEF\xBF\xBD");
}

std::string toUtf16(std::string_view text, bool little)
{
    return convert(text, little ? "UTF-16LE" : "UTF-16BE", "UTF-8", 1,
        little ? std::string_view("\xFD\xFF", 2) : std::string_view("\xFF\xFD", 2));
}

} // namespace

Profile::Profile(std::string_view content)
{
    std::string decoded;
    if (content.substr(0, 2) == "\xFF\xFE" || content.substr(0, 2) == "\xFE\xFF") {
        const bool little = content[0] == '\xFF';
        m_encoding = little ? Encoding::Utf16LE : Encoding::Utf16BE;
        decoded = fromUtf16(content.substr(2), little);
        content = decoded;
    } else if (content.substr(0, 3) == "\xEF\xBB\xBF") {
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
        if (!trimBlanks(m_lines[i]).empty())
            lastContent = i;
    }
    m_lines.insert(m_lines.begin() + std::ptrdiff_t(lastContent) + 1, line);
}

std::vector<std::string> Profile::keys(std::string_view section) const
{
    std::vector<std::string> found;
    for (auto &[key, value] : entries(section))
        found.push_back(std::move(key));
    return found;
}

std::vector<std::pair<std::string, std::string>> Profile::entries(std::string_view section) const
{
    std::vector<std::pair<std::string, std::string>> found = wholeEntries(section);
    for (auto &[key, value] : found)
        if (value.size() > maxValueLength)
            value.resize(maxValueLength);
    return found;
}

std::vector<std::pair<std::string, std::string>> Profile::wholeEntries(
    std::string_view section) const
{
    std::vector<std::pair<std::string, std::string>> found;
    bool inSection = false;
    for (const std::string &line : m_lines) {
        std::string_view name, k, v;
        if (sectionName(line, name)) {
            if (inSection)
                break;
            inSection = sameName(name, section);
        } else if (inSection && entry(line, k, v)) {
            found.emplace_back(k, v);
        }
    }
    return found;
}

void Profile::replaceEntries(std::string_view section,
    const std::function<bool(std::string_view key)> &drop,
    const std::vector<std::pair<std::string, std::string>> &added)
{
    std::vector<std::string> lines;
    lines.reserve(m_lines.size() + added.size() + 1);
    // The new entries go after the section's last line that is not blank, before the blank
    // lines that part it from the next section, as write() adds a key.
    auto addAfter = [&](std::size_t lastContent) {
        std::vector<std::string> tail(
            std::make_move_iterator(lines.begin() + std::ptrdiff_t(lastContent) + 1),
            std::make_move_iterator(lines.end()));
        lines.resize(lastContent + 1);
        for (const auto &[key, value] : added) {
            std::string line = key + "=" + value;
            std::replace(line.begin(), line.end(), '\r', ' ');
            std::replace(line.begin(), line.end(), '\n', ' ');
            lines.push_back(std::move(line));
        }
        std::move(tail.begin(), tail.end(), std::back_inserter(lines));
    };
    bool inSection = false, done = false;
    std::size_t lastContent = 0; // in `lines`: the header or last entry of the section
    for (std::string &line : m_lines) {
        std::string_view name, k, v;
        if (sectionName(line, name)) {
            if (inSection) {
                addAfter(lastContent);
                inSection = false;
                done = true;
            }
            if (!done && sameName(name, section)) {
                inSection = true;
                lastContent = lines.size();
            }
        } else if (inSection && entry(line, k, v)) {
            if (drop(k))
                continue;
            lastContent = lines.size();
        } else if (inSection && !trimBlanks(line).empty()) {
            lastContent = lines.size();
        }
        lines.push_back(std::move(line));
    }
    if (inSection) {
        addAfter(lastContent);
    } else if (!done) {
        std::string header(1, '[');
        (header += section) += ']';
        lines.push_back(std::move(header));
        addAfter(lines.size() - 1);
    }
    m_lines = std::move(lines);
}

bool Profile::hasSection(std::string_view section) const
{
    std::string_view name;
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const std::string &line) {
        return sectionName(line, name) && sameName(name, section);
    });
}

void Profile::remove(std::string_view section, std::string_view key)
{
    bool inSection = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        std::string_view name, k, v;
        if (sectionName(m_lines[i], name)) {
            if (inSection)
                return;
            inSection = sameName(name, section);
        } else if (inSection && entry(m_lines[i], k, v) && sameName(k, key)) {
            m_lines.erase(m_lines.begin() + std::ptrdiff_t(i));
            return;
        }
    }
}

std::string Profile::text() const
{
    std::string out = m_bom ? "\xEF\xBB\xBF" : "";
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        out += m_lines[i];
        if (i + 1 < m_lines.size() || m_finalEol)
            out += m_eol;
    }
    switch (m_encoding) {
    case Encoding::Utf16LE:
        return "\xFF\xFE" + toUtf16(out, true);
    case Encoding::Utf16BE:
        return "\xFE\xFF" + toUtf16(out, false);
    case Encoding::Utf8:
        break;
    }
    return out;
}

Profile readProfileFile(const std::string &path)
{
    return Profile(readTextFile(path, true));
}

std::string readTextFile(const std::string &path, bool missingIsEmpty)
{
    const auto fail = [&](int error) { throw FileError(path, FileOperation::Read, error); };
    const auto refuse
        = [&](FileProblem problem) { throw FileError(path, FileOperation::Read, problem); };
    // Opened without blocking (a FIFO never blocks) and checked for what it is before a byte is
    // read: a device or a FIFO could feed the reader forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT && missingIsEmpty)
            return {};
        fail(errno);
    }
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer { fd };
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0)
        fail(errno);
    if (S_ISDIR(info.st_mode))
        fail(EISDIR);
    if (!S_ISREG(info.st_mode))
        refuse(FileProblem::NotRegularFile);
    if (std::uintmax_t(info.st_size) > maxFileSize)
        refuse(FileProblem::TooLarge);
    std::string content(std::size_t(info.st_size), '\0');
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::read(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail(errno);
        if (n == 0)
            break; // the file shrank meanwhile
        done += std::size_t(n);
    }
    content.resize(done);
    return content;
}

namespace {

// All of `content` into an open descriptor; false with errno set when it cannot.
bool writeAll(int fd, const std::string &content)
{
    for (std::size_t done = 0; done < content.size();) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

// A FIFO or a character device (a terminal, /dev/null) is written into, as a shell's
// redirection would: replaced by a file, it would stop being what every other program finds
// there. Any other file that is not a regular one (a socket, a block device) is refused.
void writeIntoSpecialFile(
    const std::string &path, const fs::path &target, fs::file_type type, const std::string &content)
{
    if (type != fs::file_type::fifo && type != fs::file_type::character)
        throw FileError(path, FileOperation::Write, FileProblem::NotRegularFile);
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw FileError(path, FileOperation::Write, errno);
    const bool written = writeAll(fd, content);
    const int error = errno;
    ::close(fd);
    if (!written)
        throw FileError(path, FileOperation::Write, error);
}

} // namespace

void writeFileAtomically(const std::string &path, const std::string &content)
{
    const auto fail = [&](int error) { throw FileError(path, FileOperation::Write, error); };
    std::error_code ec;
    // Through a symbolic link the file it names is replaced, and the link stays.
    fs::path target(path);
    for (int hops = 0; fs::is_symlink(fs::symlink_status(target, ec)); ++hops) {
        if (hops == 40)
            fail(ELOOP);
        const fs::path next = fs::read_symlink(target, ec);
        if (ec)
            fail(ec.value());
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    const fs::file_status status = fs::status(target, ec);
    if (status.type() == fs::file_type::directory)
        fail(EISDIR);
    if (status.type() != fs::file_type::not_found && status.type() != fs::file_type::regular)
        return writeIntoSpecialFile(path, target, status.type(), content);
    const bool exists = status.type() != fs::file_type::not_found;
    const fs::perms anyWrite
        = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if (exists && (status.permissions() & anyWrite) == fs::perms::none)
        fail(EACCES);

    // A new temporary beside the target (its name short, so that the longest name the folder
    // accepts can be saved), created exclusively under a name no one can have
    // planted (O_EXCL follows no link), with the permissions a new file gets.
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::random_device random;
    fs::path temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        // Short, whatever the target's name: any name the folder accepts can be saved.
        char name[32];
        std::snprintf(name, sizeof name, ".ovrin-%08x.saving", unsigned(random()));
        temporary = folder / name;
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST)
            fail(errno);
    }
    if (fd < 0)
        fail(EEXIST);
    const auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        fail(error);
    };
    if (!writeAll(fd, content))
        abandon(errno);
    if (exists && ::fchmod(fd, mode_t(status.permissions())) != 0)
        abandon(errno);
    // Durable before it replaces anything: a power cut leaves the old file or the new one.
    if (::fsync(fd) != 0)
        abandon(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(error);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(error);
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir); // the rename itself
        ::close(dir);
    }
}

} // namespace ovrin
