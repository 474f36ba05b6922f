#pragma once
// The edits block change makes to one TP_BASIS motion: its fold title, the inline-form
// parameters, the fold body and its motion data (LineRecord::MotionData, the FDAT text and the
// PDAT or LDAT text). Each edit changes all of its places or none: when a place it needs is
// missing, its message is listed and the record stays as it was.
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct CommandEnv;
struct LineRecord;

// "Tool[n] " in the title (up to "Base["), "TOOL_NO n" in the frame data.
bool ChangeTool(LineRecord& record, int tool, CommandEnv& env);
// "Base[n] " in the title (up to ";%{PE}"), "BASE_NO n" in the frame data.
bool ChangeBase(LineRecord& record, int base, CommandEnv& env);
// The velocity `value` (a number text with "." as decimal point) after "Vel=" in the title, in
// the velocity parameter, in the body's velocity call where it has one, and after "VEL" in the
// motion data.
bool ChangeVel(LineRecord& record, const std::string& value, CommandEnv& env);
// "ACC a" in the motion data.
bool ChangeAcc(LineRecord& record, int acc, CommandEnv& env);
// Approximation on: " CONT" before "Vel=" in the title, C_PTP (PTP) or C_DIS in the
// approximation parameter and after the target point of the motion statement. Off: the word
// CONT of the title, the parameter's value and the approximation word of the statement go.
bool ChangeCont(LineRecord& record, bool on, CommandEnv& env);

// The section without the first declaration of each name (the declared name compared exactly,
// without regard to case). `prefixes` gets, per name, the text of its line before the name
// ("DECL FDAT "), empty for a name no line declares.
std::string RemoveDeclarations(std::string_view section, const std::vector<std::string>& names,
                               std::vector<std::string>* prefixes);

}  // namespace velmora
