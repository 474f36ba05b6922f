/*
 * Exercises ExecuteReferenceShift and WriteAndSelectReferenceProgram on the shift fixture, with a
 * temporary directory that holds a two-point reference program. The ReferenceShiftRun passed from
 * call to call carries the displacement. The first call reads it from the program on disk and
 * clears offset_pending, and a later call reuses reference_offset even after the files are gone.
 * Env builds a SaveEnvironment on the fixture's context and directory, with a "temp" subdirectory.
 */
#include "commands/refshift/reference_shift.h"

#include <gtest/gtest.h>

#include "commands/save/save_program.h"
#include "geometry/position_text.h"
#include "geometry/shift_fixture.h"
#include "program/declarations.h"
#include "support/test_support.h"

namespace velmora::reference_shift_test {
namespace {

namespace fs = std::filesystem;

std::string Decl(const Program& p, std::string_view name) {
  // The declaration line is looked up in the data positions and trimmed of its surrounding
  // whitespace.
  return Trim(FindPointDecl(nullptr, p.DatPositions(), name));
}

// The fixture program with the controller's frames; a 2-point reference program on disk whose
// point moved by X 50, Y 20, Z -5 in the world.
struct RefShiftFixture : test::ShiftFixture {
  RefShiftFixture() {
    // Base 2 lies at X 1000 and is turned 90 degrees about Z. Base 0 is the identity, and both
    // tools carry a 100 mm Z offset.
    controller.vars["BASE_DATA[2]"] = "{FRAME: X 1000, Y 0, Z 0, A 90, B 0, C 0}";
    controller.vars["BASE_TYPE[2]"] = "#BASE";
    controller.vars["BASE_DATA[0]"] = "{FRAME: X 0, Y 0, Z 0, A 0, B 0, C 0}";
    controller.vars["BASE_TYPE[0]"] = "#NONE";
    for (const char* tool : {"TOOL_DATA[1]", "TOOL_TYPE[1]", "TOOL_DATA[2]", "TOOL_TYPE[2]"})
      controller.vars[tool] = "{FRAME: X 0, Y 0, Z 100, A 0, B 0, C 0}";
    std::string src = BuildReferenceSource(ReferenceVariant::kTwoPoint);
    const std::string fold =
        ";FOLD PTP R1 Vel=100 % PDAT1;%{PE}%R 3.2.24,%MZEVOTPBASIS,%CMOVE,%VPTP,%P 1:PTP, 2:R1, "
        "3:, 5:100, 7:PDAT1\r\nPDAT_ACT=PPDAT1\r\nFDAT_ACT=FR1\r\nPTP XR1\r\n;ENDFOLD\r\n";
    // R1's fold goes into the first teach fold, whose ;ENDFOLD is followed by the second teach
    // fold. R2's fold goes into the second teach fold, which is followed by End.
    size_t at = src.find(";ENDFOLD\r\n\r\n;FOLD ; Teach here the second");
    src.insert(at, fold);
    at = src.find(";ENDFOLD\r\n\r\nEnd");
    src.insert(at, ReplaceAll(fold, "R1", "R2"));
    // R1 at (100, 0, 0) and R2 at (150, 20, -5) share tool 1 and base 0, so the world displacement
    // is (50, 20, -5).
    std::string dat = ReplaceFirst(BuildReferenceData(ReferenceVariant::kTwoPoint), "ENDDAT",
                                   "DECL E6POS XR1={X 100,Y 0,Z 0,A 0,B 0,C 0,S 2,T 2}\r\n"
                                   "DECL FDAT FR1={TOOL_NO 1,BASE_NO 0,IPO_FRAME #BASE}\r\n"
                                   "DECL E6POS XR2={X 150,Y 20,Z -5,A 0,B 0,C 0,S 2,T 2}\r\n"
                                   "DECL FDAT FR2={TOOL_NO 1,BASE_NO 0,IPO_FRAME #BASE}\r\n"
                                   "ENDDAT");
    disk.Write("REF_2POINT.src", src);
    disk.Write("REF_2POINT.dat", dat);
  }
  SaveEnvironment Env() {
    return SaveEnvironment{context, disk.path(), disk.path() / "temp", false, nullptr, nullptr};
  }
  test::TempDir disk;
};

// The displacement is read once and reused: the second program of the run is shifted without
// the reference program.
TEST(ExecuteReferenceShift, ShiftsByTheTaughtDisplacementAndReusesIt) {
  RefShiftFixture f;
  ReferenceShiftRun run;
  const Outcome first = ExecuteReferenceShift(f.program, {4, 4}, "REF_2POINT", run, f.Env());
  ASSERT_EQ(first.status, Status::kOk) << f.Messages();
  // XP2 is on base 0, so the world displacement applies as is: (200, 10, 20) becomes (250, 30,
  // 15).
  EXPECT_EQ(Decl(f.program, "XP2").substr(0, 20), "XP2={X 250,Y 30,Z 15") << Decl(f.program, "XP2");
  EXPECT_FALSE(run.offset_pending);
  EXPECT_EQ(run.reference_offset, FormatPosition(50, 20, -5, 0, 0, 0));
  EXPECT_EQ(first.messages.back().message_no, "411");

  // With the reference program deleted, the second shift can only succeed by reusing
  // run.reference_offset.
  fs::remove(f.disk.path() / "REF_2POINT.src");
  fs::remove(f.disk.path() / "REF_2POINT.dat");
  // XP1 lies in base 2, turned 90 degrees about Z: the world's displacement in its axes.
  ASSERT_TRUE(ExecuteReferenceShift(f.program, {2, 2}, "REF_2POINT", run, f.Env()).ok())
      << f.Messages();
  // Expressed in base 2's axes, the world displacement (50, 20) becomes (20, -50). So XP1 moves
  // from X 100, Y 0 to X 120, Y -50, with Z -5.
  EXPECT_EQ(Decl(f.program, "XP1"), "XP1={X 120,Y -50,Z -5,A 0,B 0,C 0,S 2,T 35}");
}

TEST(ExecuteReferenceShift, AReferenceWithoutUsablePointsShiftsNothing) {
  const struct {
    const char* name;
    std::string reference;
  } cases[] = {{"no such program", "REF_NONE"}, {"a point missing", "REF_2POINT"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RefShiftFixture f;
    // Commenting out XR2's declaration leaves the reference program with one usable point. For
    // REF_NONE, no such program exists.
    f.disk.Write("REF_2POINT.dat", ReplaceFirst(test::ReadBytes(f.disk.path() / "REF_2POINT.dat"),
                                                "DECL E6POS XR2", ";"));
    ReferenceShiftRun run;
    const uint64_t revision = f.program.Revision();
    // A refusal leaves the program's revision unchanged and the offset still pending, and reports
    // message 300.
    EXPECT_EQ(ExecuteReferenceShift(f.program, {2, 4}, c.reference, run, f.Env()).status,
              Status::kRefused);
    EXPECT_EQ(f.program.Revision(), revision);
    EXPECT_TRUE(run.offset_pending);
    EXPECT_EQ(f.context.messages.lines().back().message_no, "300");
  }
}

// A reference program that cannot be written is not selected (and nothing is selected without
// a controller either: the selection is reported as failed).
TEST(WriteAndSelectReferenceProgram, WritesThePairOrReportsWhyNot) {
  for (const bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "write fails" : "written");
    RefShiftFixture f;
    fs::remove(f.disk.path() / "REF_2POINT.src");
    fs::remove(f.disk.path() / "REF_2POINT.dat");
    SaveEnvironment env = f.Env();
    // A replace_file that always returns false makes the write fail.
    if (fail) env.replace_file = [](const fs::path&, const fs::path&) { return false; };
    const Outcome outcome = WriteAndSelectReferenceProgram(ReferenceVariant::kSixPoint, env);
    // The status is kFailed in both cases: when the write works, the selection still fails.
    EXPECT_EQ(outcome.status, Status::kFailed);
    // The written source is the generated text with each double CRLF collapsed to one. A failed
    // write leaves nothing to read back.
    EXPECT_EQ(
        test::ReadBytes(f.disk.path() / "REF_6POINT.src"),
        fail ? ""
             : ReplaceAll(BuildReferenceSource(ReferenceVariant::kSixPoint), "\r\n\r\n", "\r\n"));
    // A failed write reports the download message; a successful write reports the select message
    // instead.
    EXPECT_EQ(outcome.messages.back().result, fail ? "<download_wurde_nicht_funktioniert>"
                                                   : "select_modul_wurde_nicht_funktioniert");
  }
}

}  // namespace
}  // namespace velmora::reference_shift_test
