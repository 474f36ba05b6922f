#pragma once
// Whole-file text input and output. Every write goes to a new file that then replaces the
// old one, so a failed write leaves the old file whole.
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

// The file's bytes, or empty when it does not exist or cannot be read.
std::string ReadTextFile(const std::filesystem::path& file);
// The file's bytes; nullopt when it cannot be opened or read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file);

// Writes the text followed by one CR LF. False when it cannot be written.
bool WriteTextFile(const std::filesystem::path& file, std::string_view text);

// Writes the text line by line with CR LF line ends, leaving out empty lines.
bool WriteTextFileByLines(const std::filesystem::path& file, std::string_view text);

// The bytes WriteTextFileByLines writes for a text.
std::string TextBytesByLines(std::string_view text);

// Appends the text and CR LF to a file in the temporary folder (errors are ignored).
void AppendToTempFile(std::string_view file_name, std::string_view text);

// Writes bytes exactly as given, atomically (WriteFilesAsUnit with one file). False when it
// cannot be written or the file is read-only.
bool WriteBytesAtomically(const std::filesystem::path& file, std::string_view bytes);

// True for an existing file that has no write permission bit set, or that this process may not
// write. Writers refuse such a file instead of replacing it.
bool IsReadOnlyFile(const std::filesystem::path& file);

// One file of a unit write: the file to replace or create, and its new bytes.
struct FileReplacement {
  std::filesystem::path file;
  std::string_view bytes;
};

// The step that puts a written file in the place of its target (a rename). Tests hand in one
// that fails at a chosen file.
using ReplaceFileStep =
    std::function<bool(const std::filesystem::path& from, const std::filesystem::path& to)>;

// Writes the files as one unit. Every new text is first written in full (and synced) to a new
// file beside its target; a target that exists and is read-only refuses the whole write before
// anything is written. Then the new files replace their targets in order. When a replacement
// fails, the targets already replaced get their old files back (a target that did not exist
// is removed again), so either every file holds its new text or every file is as it was. A
// replaced file keeps its mode bits. False when the files were not written.
bool WriteFilesAsUnit(std::span<const FileReplacement> files, const ReplaceFileStep& replace = {});

// Whether a name is that of a copy a write leaves beside its file on the way (".NAME.new-N"
// for the new text, ".NAME.old-N" for the old one).
bool IsWriteCopyName(std::string_view name);
// Removes the copies a write that was killed before its rename left in the folder (those older
// than a minute; a younger one may belong to a write in progress). Every atomic write does this
// for its folder first.
void RemoveStaleWriteCopies(const std::filesystem::path& folder);

// The entry of `folder` whose name equals `name` without regard to case; nullopt if none.
// An exact match wins over a case-insensitive one.
std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& folder,
                                                    std::string_view name);

}  // namespace velmora
