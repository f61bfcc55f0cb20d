#pragma once
// Profile files (INI): named sections of key=value lines, read and written the way the Windows
// profile functions do, with files from Windows read the same: CRLF line ends, a UTF-8
// byte-order mark, UTF-16 with its byte-order mark (written back in UTF-16), blank lines, ";"
// comments, blanks around names and values. Section and key
// names match without regard to ASCII letter case; the first of duplicates counts.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ovrin {

// Instrument files are small; anything larger is not one.
constexpr std::uintmax_t maxFileSize = 4 * 1024 * 1024;
// What a profile reader returns of a value at most: the platform's buffer of 256 bytes.
constexpr std::size_t maxValueLength = 255;

enum class FileOperation { Open, Read, Write };

// Why a file could not be read or written: an error of the system (errno), or one of this
// program's refusals.
enum class FileProblem {
    System,
    NotRegularFile, // a folder, a FIFO, a device: nothing an instrument lives in
    TooLarge, // more than maxFileSize bytes
    ValueTooLong, // a value that would not read back whole (detail: the field's name)
    NotInstrument, // a file with none of an instrument's sections (a picture, a spreadsheet)
};

// A failed read or write, as data: the front ends word the message in their language.
// what() is an English sentence for logs and the command line.
class FileError : public std::runtime_error
{
public:
    FileError(std::string path, FileOperation operation, int systemError);
    FileError(
        std::string path, FileOperation operation, FileProblem problem, std::string detail = {});
    const std::string &path() const { return m_path; }
    FileOperation operation() const { return m_operation; }
    FileProblem problem() const { return m_problem; }
    int systemError() const { return m_systemError; } // errno, for FileProblem::System
    const std::string &detail() const { return m_detail; }
    // The system's own text of systemError().
    std::string systemText() const;

private:
    std::string m_path;
    FileOperation m_operation;
    FileProblem m_problem;
    int m_systemError = 0;
    std::string m_detail;
};

class Profile
{
public:
    Profile() = default;
    explicit Profile(std::string_view content);

    // The value of a key, blanks around it removed and cut to 255 characters; `fallback` when
    // the section or the key is missing. A key with nothing after "=" gives an empty text.
    std::string read(
        std::string_view section, std::string_view key, std::string_view fallback) const;

    // Stores a value, replacing the key's line in place or adding the key (and its section) as
    // needed; every other line stays as it was. A line break in the value would split the
    // entry, so it is written as a blank.
    void write(std::string_view section, std::string_view key, std::string_view value);

    // The keys of the first section of that name, in file order (empty when there is none).
    std::vector<std::string> keys(std::string_view section) const;
    // Every entry of the first section of that name in file order, repeated keys included,
    // each value as read() gives it; one pass over the file.
    std::vector<std::pair<std::string, std::string>> entries(std::string_view section) const;
    // The same with each value whole, however long: what a reader that cuts it would lose.
    std::vector<std::pair<std::string, std::string>> wholeEntries(std::string_view section) const;
    // In one pass: removes the entries of the first section of that name whose key `drop`
    // accepts, and adds `added` after the section's last entry (the section is added at the
    // end when there is none).
    void replaceEntries(std::string_view section,
        const std::function<bool(std::string_view key)> &drop,
        const std::vector<std::pair<std::string, std::string>> &added);
    bool hasSection(std::string_view section) const;
    // Removes a key's line from the first section of that name; nothing when it is not there.
    void remove(std::string_view section, std::string_view key);

    // The content, in the file's own line-end style (LF for a new file).
    std::string text() const;

private:
    std::vector<std::string> m_lines;
    enum class Encoding { Utf8, Utf16LE, Utf16BE }; // UTF-16 only with its byte-order mark
    std::string m_eol = "\n";
    bool m_bom = false;
    Encoding m_encoding = Encoding::Utf8;
    bool m_finalEol = true;
};

// A whole small file: a regular file of at most maxFileSize bytes, checked before a byte is
// read (a FIFO never blocks). A file that does not exist is an empty text when `missingIsEmpty`,
// else a FileError like every other failure.
std::string readTextFile(const std::string &path, bool missingIsEmpty = false);

// The profile in a file; a file that does not exist reads as an empty profile. Only regular
// files of at most maxFileSize bytes are read: a folder, a FIFO, a device or a larger file
// raises FileError with the reason, without blocking.
Profile readProfileFile(const std::string &path);

// Replaces the file's content as a whole: written to a temporary file in the same folder, then
// renamed over it, so a failure never leaves a half-written file. A file without any write
// permission is not replaced. A FIFO or a character device is written into (blocking, as a
// shell's redirection does, until a FIFO has a reader); any other file that is not a regular
// one is refused with FileProblem::NotRegularFile.
void writeFileAtomically(const std::string &path, const std::string &content);

} // namespace ovrin
