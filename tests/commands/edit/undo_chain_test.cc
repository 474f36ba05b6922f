// Undo and redo over the real edit commands: every state a chain of commands, undos and redos
// passes through is compared byte for byte with the texts a save would write.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "commands/edit/clean_file.h"
#include "commands/edit/edit_fixtures.h"
#include "commands/manualshift/manual_shift.h"
#include "geometry/cls_prg_move.h"
#include "support/scoped_env.h"

namespace velmora {
namespace {

// The pair a save would write, built from a copy so the program itself stays as it is.
struct Texts {
  std::string src, dat;
  bool operator==(const Texts&) const = default;
};
Texts Built(const Program& program) {
  Program copy = program;
  Texts texts;
  texts.src = BuildSrcText(copy);
  texts.dat = BuildDatText(copy);
  return texts;
}

// The logs of the shifts go into a fresh folder.
struct TemplatesFolder {
  TemplatesFolder() { test::SetEnv("XDG_TEMPLATES_DIR", folder.path().c_str()); }
  test::TempDir folder;
};

class Chain {
 public:
  Chain(const std::string& dat, const std::string& src, unsigned seed)
      : loaded_(dat, src), random_(seed) {
    states_.push_back(Built(program()));
  }
  Program& program() { return loaded_.program; }

  // One random step: a command (in its own undo step), an undo or a redo.
  void Step() {
    const int roll = Pick(0, 11);
    if (roll <= 1) return Undo();
    if (roll == 2) return Redo();
    static const char* const kCommands[] = {"Copy",  "Cut",          "Delete", "Paste", "Reverse",
                                            "Clean", "Clean master", "Shift",  "Mirror"};
    const char* name = kCommands[Pick(0, 8)];
    SelectSomething();
    const size_t kept = program().history().UndoCount();
    const size_t before_redo = program().history().RedoCount();
    program().BeginStep(name);
    Run(name);
    program().EndStep();
    trace_ += std::string(name) + " ";
    const Texts now = Built(program());
    // The chains stay within the history's depth.
    if (program().history().UndoCount() == kept + 1) {
      states_.push_back(now);
      redo_.clear();
    } else {
      // A dropped step changed nothing a save writes, and left the redo stack alone.
      ASSERT_EQ(now, states_.back()) << trace_;
      ASSERT_EQ(program().history().RedoCount(), before_redo) << trace_;
    }
  }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  void SelectSomething() {
    ViewState& view = loaded_.view;
    const int last = std::max(2, program().LineCount() - 1);
    view.CurrentLine = Pick(2, last);
    view.BlockMarked = Pick(0, 1) == 1;
    view.BlockStart = Pick(2, last);
    view.BlockEnd = Pick(2, last);
  }

  void Run(const std::string& name) {
    Loaded& l = loaded_;
    if (name == "Copy") {
      test::Copy(l, clipboard_, l.view.BlockMarked);
    } else if (name == "Cut") {
      test::Cut(l, clipboard_, l.view.BlockMarked);
    } else if (name == "Delete") {
      test::Delete(l, l.view.BlockMarked);
    } else if (name == "Paste") {
      test::Paste(l, clipboard_);
    } else if (name == "Reverse") {
      test::Reverse(l, clipboard_, l.view.BlockMarked);
    } else if (name == "Clean") {
      CleanFile(program(), l.context);
    } else if (name == "Clean master") {
      CleanMaster(program(), l.context);
    } else if (name == "Shift") {
      std::string error;
      const double x = Pick(-500, 500) / 10.0;
      ShiftPoints(program(), l.view.Selection(), ShiftMode::kBase,
                  "{X " + std::to_string(x) + ",Y 2.5,Z 0,A 0,B 0,C 1}", l.context, &error);
      Outcome shifted;
      shifted.view.rebuild = true;
      UpdateView(program(), l.view, shifted);
    } else if (name == "Mirror") {
      ClsPrgMove move(program(), l.context);
      std::string positions = program().DatPositions() + "\r\n";
      std::string error;
      const RecordRange range = l.view.Selection();
      if (move.MoveMirror(range.first, range.last, error, positions))
        program().ReplaceSection(DatSection::kPositions, positions);
    }
  }

  void Undo() {
    const bool can = program().history().CanUndo();
    ASSERT_EQ(program().Undo(), can);
    trace_ += "undo ";
    if (!can) return;
    redo_.push_back(states_.back());
    states_.pop_back();
    ASSERT_EQ(Built(program()), states_.back()) << trace_;
  }

  void Redo() {
    const bool can = program().history().CanRedo();
    ASSERT_EQ(program().Redo(), can);
    trace_ += "redo ";
    if (!can) return;
    states_.push_back(redo_.back());
    redo_.pop_back();
    ASSERT_EQ(Built(program()), states_.back()) << trace_;
  }

  using Loaded = test::Loaded;
  TemplatesFolder templates_;
  Loaded loaded_;
  Clipboard clipboard_;
  std::mt19937 random_;
  std::vector<Texts> states_;  // the state after each kept step, the loaded one first
  std::vector<Texts> redo_;
  std::string trace_;
};

TEST(UndoChainTest, RandomChainsOfCommandsUndoAndRedoExactly) {
  struct Case {
    const char* name;
    const std::string& dat;
    const std::string& src;
  };
  const Case cases[] = {{"TP_BASIS", test::kBasisDat, test::kBasisSrc},
                        {"TP_USER", test::kUserDat, test::kUserSrc}};
  for (const Case& c : cases) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
      Chain chain(c.dat, c.src, seed);
      for (int i = 0; i < 60 && !::testing::Test::HasFatalFailure(); ++i) chain.Step();
      if (::testing::Test::HasFatalFailure()) return;
      // Undone to the start and redone to the end, the program is still whole.
      while (chain.program().Undo()) {
      }
      while (chain.program().Redo()) {
      }
      test::ExpectReloadsIntact(chain.program());
    }
  }
}

}  // namespace
}  // namespace velmora
