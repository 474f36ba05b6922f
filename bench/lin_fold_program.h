#pragma once
// A program of `folds` LIN motion folds, each with its point, frame data and motion data (and,
// with `masters`, a master copy of its point), as the edit benchmarks load it.
#include <string>

namespace velmora::bench {

struct LinFoldProgram {
  std::string src = "DEF large( )\r\n";
  std::string dat = "DEFDAT  LARGE\r\n";
  LinFoldProgram(int folds, bool masters) {
    for (int i = 1; i <= folds; ++i) {
      const std::string n = std::to_string(i);
      src += ";FOLD LIN P" + n + " CONT Vel=0.5 m/s CPDAT" + n +
             " Tool[1] Base[1];%{PE}%R 3.2.24,%MZEVOTPBASIS,%CMOVE,%VLIN,%P 1:LIN, 2:P" + n +
             ", 3:C_DIS, 5:0.5, 6:CPDAT" + n + "\r\nLDAT_ACT=LCPDAT" + n + "\r\nFDAT_ACT=FP" + n +
             "\r\nLIN XP" + n + " C_DIS\r\n;ENDFOLD\r\n";
      dat += "DECL E6POS XP" + n + "={X " + std::to_string(i) +
             ",Y 0,Z 300,A 0,B 90,C 180,S 2,T 35,E1 0,E2 0,E3 0,E4 0,E5 0,E6 0}\r\n";
      dat += "DECL FDAT FP" + n + "={TOOL_NO 1,BASE_NO 1,IPO_FRAME #BASE}\r\n";
      dat += "DECL LDAT LCPDAT" + n + "={VEL 0.5,ACC 100.0,APO_DIST 10.0}\r\n";
      if (masters)
        dat += "DECL E6POS MP" + n + "={X " + std::to_string(i) + ",Y 0,Z 300,A 0,B 90,C 180}\r\n";
    }
    src += "END\r\n";
    dat += "ENDDAT\r\n";
  }
};

}  // namespace velmora::bench
