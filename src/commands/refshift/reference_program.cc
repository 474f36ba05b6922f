/*
 * Builds the texts of the two reference programs and tells whether the controller has one of them
 * selected. ReferenceProgramName gives the name that BuildReferenceSource and BuildReferenceData
 * put into their DEF and DEFDAT lines, and that IsReferenceProgramSelected compares against. Both
 * texts come out of Lines, so every line, the last included, ends in CR LF.
 */
#include "commands/refshift/reference_program.h"

#include "base/strings.h"
#include "base/var_access.h"

namespace velmora {
namespace {

// Appends "\r\n" after each line, so {"A", "", "B"} gives "A\r\n\r\nB\r\n"; an empty entry makes a
// blank line, and an empty list gives an empty text.
std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) text.append(line).append("\r\n");
  return text;
}

}  // namespace

std::string ReferenceProgramName(ReferenceVariant variant) {
  return variant == ReferenceVariant::kTwoPoint ? "REF_2POINT" : "REF_6POINT";
}

int PointsPerPlace(ReferenceVariant variant) {
  return variant == ReferenceVariant::kTwoPoint ? 1 : 3;
}

std::string BuildReferenceSource(ReferenceVariant variant) {
  const bool two = variant == ReferenceVariant::kTwoPoint;
  // The first fold takes the old-place points and the second the new-place points; between the
  // variants only the fold titles differ.
  const std::string first =
      two ? ";FOLD ; Teach here the first position ;%{PE}%R 3.2.24,%MZEVOTPBASIS,%CCOMMENT,"
            "%VNORMAL,%P 2:Put in three points that reference the source base system"
          : ";FOLD ; Teach here three points that reference the source base system;%{PE}%R "
            "3.2.24,%MZEVOTPBASIS,%CCOMMENT,%VNORMAL,%P 2:Put in three points that reference "
            "the source base system";
  const std::string second =
      two ? ";FOLD ; Teach here the second position ;%{PE}%R 3.2.24,%MZEVOTPBASIS,%CCOMMENT,"
            "%VNORMAL,%P 2:Put in three points that reference the target base system"
          : ";FOLD ; Teach here three points that reference the target base system;%{PE}%R "
            "3.2.24,%MZEVOTPBASIS,%CCOMMENT,%VNORMAL,%P 2:Put in three points that reference "
            "the target base system";
  const std::string def = "DEF  " + ReferenceProgramName(variant) + " ( )";
  // Order: access line, DEF line, INI fold with its nested BAS INI fold, then the first and the
  // second teach fold, each closed by its own ";ENDFOLD" and set off by blank lines, then "End".
  return Lines({"&ACCESS RVP", def, ";FOLD INI;%{PE}%V3.2.0,%MZEVOTPBASIS,%CINIT,%VCOMMON,%P",
                ";FOLD BAS INI;%{E}%V3.2.0,%MZEVOTPBASIS,%CINIT,%VINIT,%P",
                "GLOBAL INTERRUPT DECL 3 WHEN $STOPMESS==TRUE DO IR_STOPM ( )", "INTERRUPT ON 3",
                "BAS (#INITMOV,0 )", ";ENDFOLD (BAS INI)", ";ENDFOLD (INI)", "", first, ";ENDFOLD",
                "", second, ";ENDFOLD", "", "End"});
}

std::string BuildReferenceData(ReferenceVariant variant) {
  const std::string defdat = "DEFDAT  " + ReferenceProgramName(variant) + " ";
  return Lines({"&ACCESS RVP", defdat,
                ";FOLD EXTERNAL DECLARATIONS;%{PE}%V3.2.0,%MZEVOTPBASIS,%CEXT,%VCOMMON,%P",
                ";FOLD BAS EXT;%{PE}%V3.2.0,%MZEVOTPBASIS,%CEXT,%VEXT,%P",
                "EXT  BAS (BAS_COMMAND  :IN,REAL  :IN )", "DECL INT SUCCESS", ";ENDFOLD",
                ";ENDFOLD", "ENDDAT"});
}

bool IsReferenceProgramSelected(std::string_view pro_name_answer, ReferenceVariant variant) {
  // Example: an answer of ` "ref_2point" ` is trimmed, loses its quotes, and upper-cases to
  // "REF_2POINT". The whole name is compared, so "MY_REF_2POINT" does not match.
  std::string name = Trim(AnswerValue(pro_name_answer));
  // The size check keeps a lone quote character from being stripped.
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
    name = Trim(name.substr(1, name.size() - 2));
  return ToUpper(name) == ReferenceProgramName(variant);
}

}  // namespace velmora
