/*
 * Tests a data list that reads and writes the declarations of one data file on disk. The fixture
 * writes kDat into a temporary directory, builds a DataList on that path and refreshes it before
 * each test; Get and Put wrap the list's calls, parsing names with ParseVarRef and returning "type
 * text" or the error. The tests cover reads, refused reads with their error numbers, writes
 * checked byte for byte against the original text, a read-only file, values that do not fit, and
 * rereading after the file changes or is removed.
 */
#include "sim/data_list.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace velmora::sim {
namespace {

using test::Crlf;
using test::ReadBytes;

// Holds a global declaration with a trailing comment, a declaration with no value, an array with
// only element 1 assigned, a character array whose string contains a semicolon, and struct values;
// the byte comparisons below expect its CRLF line ends.
const std::string kDat = Crlf(
    "&ACCESS RVP\n"
    "DEFDAT $CONFIG PUBLIC\n"
    "; tool table\n"
    "DECL GLOBAL INT MAX_TOOL=16 ; the limit\n"
    "INT COUNT\n"
    "DECL FRAME TOOL_DATA[4]\n"
    "TOOL_DATA[1]={X 1.0,Y 2.0,Z 3.0,A 0.0,B 0.0,C 0.0}\n"
    "DECL CHAR NAME[24]\n"
    "NAME[]=\"first; not a comment\"\n"
    "DECL E6POS XP1={X 10,Y 20,Z 30,A 0,B 0,C 0,S 6,T 27,E1 0,E2 0,E3 0,E4 0,E5 0,E6 0}\n"
    "DECL FDAT FP1={TOOL_NO 1,BASE_NO 0,IPO_FRAME #BASE,POINT2[] \" \"}\n"
    "ENDDAT\n");

class DataListTest : public ::testing::Test {
 protected:
  // dir_ is declared before file_ and list_, so the directory exists and the file is written
  // before the DataList is built on its path.
  DataListTest() : file_(dir_.Write("x.dat", kDat)), list_(file_) {}
  void SetUp() override { ASSERT_TRUE(list_.Refresh()); }
  std::string Get(const char* name) {
    Value value;
    SimError error;
    // ParseVarRef's result is dereferenced unchecked, so every name passed here must parse.
    EXPECT_TRUE(list_.Get(*ParseVarRef(name), &value, &error)) << name << " " << error.message;
    return value.type + " " + value.text;
  }
  // Success leaves the error's message empty, which the tests assert.
  SimError Put(const char* name, const char* text, const char* type = "STRUCT") {
    SimError error;
    list_.Put(*ParseVarRef(name), Value{type, text}, &error);
    return error;
  }

  test::TempDir dir_;
  std::filesystem::path file_;
  DataList list_;
};

TEST_F(DataListTest, ReadsDeclarationsElementsAndCharacterArrays) {
  EXPECT_EQ(Get("MAX_TOOL"), "INT 16");
  EXPECT_EQ(Get("tool_data[1]"), "FRAME {X 1.0,Y 2.0,Z 3.0,A 0.0,B 0.0,C 0.0}");
  // The semicolon inside the quoted string stays part of the value instead of starting a comment.
  EXPECT_EQ(Get("NAME[]"), "CHAR \"first; not a comment\"");
  EXPECT_EQ(Get("FP1"), "FDAT {TOOL_NO 1,BASE_NO 0,IPO_FRAME #BASE,POINT2[] \" \"}");
  // Names follow file order and include COUNT, which is declared but has no value.
  EXPECT_EQ(list_.Names(),
            (std::vector<std::string>{"MAX_TOOL", "COUNT", "TOOL_DATA", "NAME", "XP1", "FP1"}));
}

// A declared but unassigned name or element reads as kNotAssigned; indices 0 and 5 on a
// four-element array are out of range, so indexing starts at 1; a whole array, or an index on a
// scalar, is a syntax error.
TEST_F(DataListTest, RefusedReads) {
  struct Case {
    const char* name;
    ErrorNo number;
  } cases[] = {{"NONE", ErrorNo::kUnknownVariable},
               {"COUNT", ErrorNo::kNotAssigned},
               {"TOOL_DATA[2]", ErrorNo::kNotAssigned},
               {"TOOL_DATA[5]", ErrorNo::kIndexOutOfRange},
               {"TOOL_DATA[0]", ErrorNo::kIndexOutOfRange},
               {"TOOL_DATA", ErrorNo::kSyntax},
               {"MAX_TOOL[1]", ErrorNo::kSyntax}};
  for (const Case& c : cases) {
    Value value;
    SimError error;
    EXPECT_FALSE(list_.Get(*ParseVarRef(c.name), &value, &error)) << c.name;
    EXPECT_EQ(error.number, c.number) << c.name;
  }
}

// A struct write merges its fields into the stored value: XP1 keeps Z through E6, while X and Y
// are replaced and the given 20 is written back as 20.0.
TEST_F(DataListTest, WritesKeepEveryOtherByte) {
  ASSERT_EQ(Put("XP1", "{X 11.5,Y 20}").message, "");
  ASSERT_EQ(Put("MAX_TOOL", "20", "INT").message, "");
  ASSERT_EQ(Put("COUNT", "3", "INT").message, "");
  ASSERT_EQ(Put("TOOL_DATA[3]", "{X 9.0}").message, "");
  ASSERT_EQ(Put("NAME[]", "\"second\"", "CHAR").message, "");
  std::string expected = kDat;
  expected = expected.replace(expected.find("{X 10,Y 20,"), 11, "{X 11.5,Y 20.0,");
  expected = expected.replace(expected.find("MAX_TOOL=16"), 11, "MAX_TOOL=20");
  expected = expected.replace(expected.find("INT COUNT"), 9, "INT COUNT=3");
  // TOOL_DATA[3] had no line, so a new assignment is expected right after the array's last
  // assigned element, ahead of the next declaration.
  expected = expected.insert(expected.find("DECL CHAR"), "TOOL_DATA[3]={X 9.0}\r\n");
  expected = expected.replace(expected.find("\"first; not a comment\""), 22, "\"second\"");
  EXPECT_EQ(ReadBytes(file_), expected);
  EXPECT_EQ(Get("XP1"),
            "E6POS {X 11.5,Y 20.0,Z 30,A 0,B 0,C 0,S 6,T 27,E1 0,E2 0,E3 0,E4 0,E5 0,E6 0}");
}

// Writing 7 after 12345 must leave no stale digits, and the trailing comment stays behind the
// value; COUNT's second write replaces the assignment its first write added.
TEST_F(DataListTest, AValueWrittenAgainReplacesAllOfTheLast) {
  for (const char* value : {"12345", "7", "-3"}) {
    ASSERT_EQ(Put("MAX_TOOL", value, "INT").message, "");
    EXPECT_EQ(Get("MAX_TOOL"), std::string("INT ") + value);
    EXPECT_NE(ReadBytes(file_).find(std::string("MAX_TOOL=") + value + " ; the limit\r\n"),
              std::string::npos);
  }
  ASSERT_EQ(Put("COUNT", "3", "INT").message, "");
  ASSERT_EQ(Put("COUNT", "42", "INT").message, "");
  EXPECT_EQ(Get("COUNT"), "INT 42");
}

// The refused write leaves the cached value and the file's bytes as they were, and the directory
// still holds exactly one entry, so no other file is left behind.
TEST_F(DataListTest, AReadOnlyFileRefusesWritesAndKeepsItsValues) {
  std::filesystem::permissions(file_, std::filesystem::perms::owner_read |
                                          std::filesystem::perms::group_read |
                                          std::filesystem::perms::others_read);
  EXPECT_EQ(Put("MAX_TOOL", "20", "INT").number, ErrorNo::kWriteFailed);
  EXPECT_EQ(Get("MAX_TOOL"), "INT 16");
  EXPECT_EQ(ReadBytes(file_), kDat);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);
}

// Each mismatch is refused before anything is written: a REAL into an INT, a non-numeric field, an
// unknown field Q, an unquoted text into CHAR, and index 9 past the declared 4.
TEST_F(DataListTest, ValuesThatDoNotFitLeaveTheFileAlone) {
  EXPECT_EQ(Put("MAX_TOOL", "1.5", "REAL").number, ErrorNo::kTypeMismatch);
  EXPECT_EQ(Put("XP1", "{X abc}").number, ErrorNo::kTypeMismatch);
  EXPECT_EQ(Put("XP1", "{Q 1}").number, ErrorNo::kTypeMismatch);
  EXPECT_EQ(Put("NAME[]", "unquoted", "ENUM").number, ErrorNo::kTypeMismatch);
  EXPECT_EQ(Put("TOOL_DATA[9]", "{X 1}").number, ErrorNo::kIndexOutOfRange);
  EXPECT_EQ(ReadBytes(file_), kDat);
}

TEST_F(DataListTest, PicksUpChangesOnDisk) {
  // Moving the recorded time back ten seconds makes the rewrite below carry a later modification
  // time than the one Refresh last saw.
  std::filesystem::last_write_time(
      file_, std::filesystem::last_write_time(file_) - std::chrono::seconds(10));
  ASSERT_TRUE(list_.Refresh());
  dir_.Write("x.dat", Crlf("DEFDAT X\nDECL INT MAX_TOOL=99\nENDDAT\n"));
  ASSERT_TRUE(list_.Refresh());
  EXPECT_EQ(Get("MAX_TOOL"), "INT 99");
  // The old text's declarations are gone after rereading.
  EXPECT_FALSE(list_.Declares("XP1"));
  std::filesystem::remove(file_);
  // A missing file makes Refresh fail and leaves the list with no declarations.
  EXPECT_FALSE(list_.Refresh());
  EXPECT_FALSE(list_.Declares("MAX_TOOL"));
}

}  // namespace
}  // namespace velmora::sim
