#pragma once
// The header lines of a program pair that a copy under a new name rewrites: the "&COMMENT" line
// and the DEF line of the source, the DEFDAT line of the data file. Each is found as a line of
// its own (its keyword first on the line, blanks and tabs before it allowed), so a comment or a
// statement that merely contains the letters is never taken for it. Texts are whole files with
// CR LF line ends; a last line without one counts as a line.
#include <string>
#include <string_view>

namespace velmora {

struct FileSource;

// The comment of a source text: what follows "&COMMENT" on its comment line, up to the line end
// (normally beginning with the blank after the keyword); empty without a comment line.
std::string CommentOfSource(std::string_view source_text);

// `ReadProgramComment`: the comment of the program's source, read through `files`; empty when
// the source cannot be read or has no comment line.
std::string ReadProgramComment(const FileSource& files, std::string_view program_name);

// `SetProgramComment`: the comment line becomes "&COMMENT " + comment; without one, such a line
// is inserted before the DEF line. False, with the text unchanged, when the text has neither.
bool SetProgramComment(std::string& source_text, std::string_view comment);

// `SetSourceHeaderName`: the DEF line gets the new name; its parameter list and whatever follows
// stay (" ()" is added where the line had none). An empty line follows the new DEF line. False,
// with the text unchanged, when the text has no DEF line.
bool SetSourceHeaderName(std::string& source_text, std::string_view name);

// `SetDataHeaderName`: the DEFDAT line becomes "DEFDAT " + name (a PUBLIC after the old name is
// dropped), followed by an empty line. False, with the text unchanged, without a DEFDAT line.
bool SetDataHeaderName(std::string& data_text, std::string_view name);

}  // namespace velmora
