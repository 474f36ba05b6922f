/*
 * Builds a throwaway cell folder for the adjustment tests: a configuration data file with tool and
 * base frame tables, three programs with their data files, and two more programs that the scan is
 * expected to leave out. AdjustCell writes all of these files when it is constructed. It points
 * CommandEnv's controller at a ConfigTables parsed from the same kConfig text, and builds
 * AdjustFiles over the folder. For its lifetime it also points XDG_TEMPLATES_DIR at a second temp
 * folder, and its destructor restores the old value. The text constants are public, so tests can
 * compare files after a run byte for byte with what was written.
 */
#pragma once
// A small cell on disk for the adjustment tests: the tool and base tables and a few programs.
#include <cstdlib>
#include <string>

#include "base/command_env.h"
#include "commands/adjust/adjust_files.h"
#include "commands/adjust/config_tables.h"
#include "support/scoped_env.h"
#include "support/test_support.h"

namespace velmora::test {

// Tool 1 is Z 250, tool 2 is Z 100, base 1 is X 800 and base 2 is Y 500; the move tests derive
// their expected coordinates from these values. Only entries 1 and 2 of each table are set.
inline const std::string kConfig = Crlf(
    "DEFDAT $CONFIG PUBLIC\n"
    ";FOLD tool and base tables\n"
    "DECL GLOBAL INT MAX_TOOL=16\n"
    "DECL GLOBAL INT MAX_BASE=16\n"
    "DECL GLOBAL FRAME TOOL_DATA[16]\n"
    "TOOL_DATA[1]={X 0.0,Y 0.0,Z 250.0,A 0.0,B 0.0,C 0.0}\n"
    "TOOL_DATA[2]={X 0.0,Y 0.0,Z 100.0,A 0.0,B 0.0,C 0.0}\n"
    "DECL GLOBAL IPO_MODE TOOL_TYPE[16]\n"
    "TOOL_TYPE[1]=#BASE\n"
    "TOOL_TYPE[2]=#NONE\n"
    "DECL GLOBAL FRAME BASE_DATA[16]\n"
    "BASE_DATA[1]={X 800.0,Y 0.0,Z 0.0,A 0.0,B 0.0,C 0.0}\n"
    "BASE_DATA[2]={X 0.0,Y 500.0,Z 0.0,A 0.0,B 0.0,C 0.0}\n"
    "DECL GLOBAL IPO_MODE BASE_TYPE[16]\n"
    "BASE_TYPE[1]=#BASE\n"
    "BASE_TYPE[2]=#BASE\n"
    ";ENDFOLD\n"
    "; keep this comment as it is\n"
    "ENDDAT\n");

// P1 on tool 1 base 1 (with its master), FAP1 a declaration whose name ends in the key, P12 on
// tool 12, a circular motion P3 (auxiliary) P4 on tool 1 base 2, a POS point on tool 1.
inline const std::string kProg1Src = Crlf(
    "DEF prog1( )\n"
    ";FOLD PTP P1 Vel=100 % PDAT1 Tool[1]:Gripper Base[1];%{PE}%R "
    "3.2.24,%MZEVOTPBASIS,%CMOVE,%VPTP,%P 1:PTP, 2:P1\n"
    "PDAT_ACT=PPDAT1\n"
    "FDAT_ACT=FP1\n"
    "PTP XP1\n"
    ";ENDFOLD\n"
    ";FOLD LIN P12 Vel=2 m/s CPDAT1 Tool[12] Base[1];%{PE}%R 3.2.24,%MZEVOTPBASIS,%CMOVE,%VLIN,%P "
    "1:LIN, 2:P12\n"
    "FDAT_ACT=FP12\n"
    "LIN XP12\n"
    ";ENDFOLD\n"
    ";FOLD CIRC P3 P4 Vel=2 m/s CPDAT2 Tool[1] Base[2];%{PE}%R "
    "3.2.24,%MZEVOTPBASIS,%CMOVE,%VCIRC,%P 1:CIRC, 2:P3, 3:P4\n"
    "FDAT_ACT=FP4\n"
    "CIRC XP3, XP4\n"
    ";ENDFOLD\n"
    ";FOLD PTP P5 Tool[1];%{PE}%R 3.2.24,%MZEVOTPBASIS,%CMOVE,%VPTP,%P 1:PTP, 2:P5\n"
    "FDAT_ACT=FP5\n"
    "PTP XP5\n"
    ";ENDFOLD\n"
    "END\n");
// The DEFDAT line with two spaces, the mixed-case comment and the Note string are all compared
// byte for byte after a run.
inline const std::string kProg1Dat = Crlf(
    "DEFDAT  PROG1\n"
    "; Taught by hand, keep this Comment\n"
    "DECL CHAR Note[12]\n"
    "Note[]=\"Mixed Case\"\n"
    "DECL E6POS XP1={X 100.0,Y 0.0,Z 50.0,A 0.0,B 0.0,C 180.0,S 6,T 18,E1 0.0,E2 0.0,E3 0.0,E4 "
    "0.0,E5 0.0,E6 0.0}\n"
    "DECL E6POS MP1={X 100.0,Y 0.0,Z 50.0,A 0.0,B 0.0,C 180.0,S 6,T 18,E1 0.0,E2 0.0,E3 0.0,E4 "
    "0.0,E5 0.0,E6 0.0}\n"
    "DECL FDAT FP1={TOOL_NO 1,BASE_NO 1,IPO_FRAME #BASE}\n"
    "DECL E6POS FAP1={X 7.0,Y 7.0,Z 7.0,A 0.0,B 0.0,C 0.0,S 6,T 18,E1 0.0,E2 0.0,E3 0.0,E4 0.0,E5 "
    "0.0,E6 0.0}\n"
    "DECL FDAT FFAP1={TOOL_NO 2,BASE_NO 1,IPO_FRAME #BASE}\n"
    "DECL E6POS XP12={X 12.0,Y 0.0,Z 0.0,A 0.0,B 0.0,C 0.0,S 6,T 18,E1 0.0,E2 0.0,E3 0.0,E4 0.0,E5 "
    "0.0,E6 0.0}\n"
    "DECL FDAT FP12={TOOL_NO 12,BASE_NO 1,IPO_FRAME #BASE}\n"
    "DECL E6POS XP3={X 300.0,Y 0.0,Z 0.0,A 0.0,B 0.0,C 0.0,S 6,T 18,E1 0.0,E2 0.0,E3 0.0,E4 0.0,E5 "
    "0.0,E6 0.0}\n"
    "DECL E6POS XP4={X 400.0,Y 0.0,Z 0.0,A 0.0,B 0.0,C 0.0,S 6,T 18,E1 0.0,E2 0.0,E3 0.0,E4 0.0,E5 "
    "0.0,E6 0.0}\n"
    "DECL FDAT FP4={TOOL_NO 1,BASE_NO 2,IPO_FRAME #BASE}\n"
    "DECL POS XP5={X 500.0,Y 0.0,Z 0.0,A 0.0,B 0.0,C 0.0,S 6,T 18}\n"
    "DECL FDAT FP5={TOOL_NO 1,BASE_NO 1,IPO_FRAME #BASE}\n"
    "ENDDAT\n");

// Technology folds naming their numbers; Q2 on base 3.
inline const std::string kProg2Src = Crlf(
    "DEF prog2( )\n"
    ";FOLD SPOT, Q1, TOOLNO=1, BASENO=2, Tool[1]:Gun;%{PE}%R 1.0,%MSPOT,%P\n"
    "SPOT(XQ1)\n"
    ";ENDFOLD\n"
    ";FOLD SPOT, Q2, TOOLNO=1, BASENO=3;%{PE}%R 1.0,%MSPOT,%P\n"
    "SPOT(XQ2)\n"
    ";ENDFOLD\n"
    "END\n");
// Prog2's motions have no FDAT declarations, so their tool and base numbers can only come from
// TOOLNO and BASENO in the fold lines of kProg2Src.
inline const std::string kProg2Dat = Crlf(
    "DEFDAT  PROG2\n"
    "DECL E6POS XQ1={X 10.0,Y 20.0,Z 30.0,A 0.0,B 0.0,C 0.0,S 6,T 18,E1 0.0,E2 0.0,E3 0.0,E4 "
    "0.0,E5 0.0,E6 0.0}\n"
    "DECL E6POS XQ2={X 40.0,Y 50.0,Z 60.0,A 0.0,B 0.0,C 0.0,S 6,T 18,E1 0.0,E2 0.0,E3 0.0,E4 "
    "0.0,E5 0.0,E6 0.0}\n"
    "ENDDAT\n");

// A program whose only point, R1, is on tool 2; it is written twice, as other and as A20.
inline const std::string kOtherSrc = Crlf(
    "DEF other( )\n"
    ";FOLD PTP R1 Tool[2];%{PE}%R 3.2.24,%MZEVOTPBASIS,%CMOVE,%VPTP,%P 1:PTP, 2:R1\n"
    "FDAT_ACT=FR1\n"
    "PTP XR1\n"
    ";ENDFOLD\n"
    "END\n");
inline const std::string kOtherDat = Crlf(
    "DEFDAT  OTHER\n"
    "DECL E6POS XR1={X 1.0,Y 2.0,Z 3.0,A 0.0,B 0.0,C 0.0,S 6,T 18,E1 0.0,E2 0.0,E3 0.0,E4 0.0,E5 "
    "0.0,E6 0.0}\n"
    "DECL FDAT FR1={TOOL_NO 2,BASE_NO 1,IPO_FRAME #BASE}\n"
    "ENDDAT\n");

// A cell folder with the programs above, "A20" (excluded by name) and "NOPOS" (no E6POS).
struct AdjustCell {
  TempDir dir;
  // Set as XDG_TEMPLATES_DIR while the cell lives; the run log is expected to land here.
  TempDir templates;
  CommandEnv env;
  // Parsed from the same text that is written to $CONFIG.DAT, so the controller's tables and the
  // file agree until a test replaces one of them.
  ConfigTables tables{kConfig};
  // Members are initialized in declaration order, so env and dir exist before files is built from
  // them; moving this member above them would hand AdjustFiles unconstructed objects.
  AdjustFiles files{env, dir.path()};
  // The previous XDG_TEMPLATES_DIR value; empty stands for unset.
  std::string old_templates;

  AdjustCell() {
    if (const char* old = std::getenv("XDG_TEMPLATES_DIR")) old_templates = old;
    SetEnv("XDG_TEMPLATES_DIR", templates.path().c_str());
    dir.Write("$CONFIG.DAT", kConfig);
    dir.Write("prog1.src", kProg1Src);
    // The data file name differs in letter case from its source, as PROG1.DAT does from prog1.src.
    dir.Write("PROG1.DAT", kProg1Dat);
    dir.Write("prog2.src", kProg2Src);
    dir.Write("prog2.dat", kProg2Dat);
    dir.Write("other.src", kOtherSrc);
    dir.Write("other.dat", kOtherDat);
    // A20 repeats other's files and is meant to be left out because of its name.
    dir.Write("A20.src", kOtherSrc);
    dir.Write("A20.dat", kOtherDat);
    dir.Write("nopos.src", "DEF nopos( )\r\nEND\r\n");
    // The nopos data file declares only an E6AXIS and no E6POS.
    dir.Write("nopos.dat", "DEFDAT NOPOS\r\nDECL E6AXIS XH={A1 0}\r\nENDDAT\r\n");
    // The controller points at this cell's own tables member, so the pointer is only valid while
    // the cell lives.
    env.controller = &tables;
  }
  ~AdjustCell() {
    // An empty saved value unsets the variable instead of restoring it.
    SetEnv("XDG_TEMPLATES_DIR", old_templates.empty() ? nullptr : old_templates.c_str());
  }

  std::string File(const std::string& name) const { return ReadBytes(dir.path() / name); }
};

// Gives tests the folder in which the run log is checked.
inline std::filesystem::path AdjustCellTemplates(const AdjustCell& cell) {
  return cell.templates.path();
}

}  // namespace velmora::test
