// Output of programs: to the printer, to a text file, or to a text file shown on the desktop.
#include <QDesktopServices>
#include <QUrl>
#include <memory>

#include "app/editor.h"
#include "app/operator_dialogs.h"
#include "app/print_text.h"
#include "app/qt_text.h"
#include "base/command_env.h"
#include "base/environment.h"
#include "base/message_numbers.h"
#include "base/paths.h"
#include "base/strings.h"
#include "base/textfile.h"
#include "commands/files/program_files.h"
#include "commands/output/output_text.h"
#include "controller/zintra_comm.h"
#include "files/sel_dat.h"
#include "program/line_record.h"
#include "program/print_table.h"
#include "program/program.h"

namespace velmora {

// This folder is the fallback output folder for PrepareOutputFolders and OutputFile when no output
// path has been set.
std::filesystem::path Editor::TEMP_PFAD_gu() const {
  return TemplatesFolder() / "USERPROG";
}

// kind must be 0, 1 or 2, because it indexes kKindKeys. "Output all" is disabled for kind 1, so
// display output applies only to the current program.
void Editor::ChooseOutputKind(int kind) {
  output_kind_ = kind;
  menus_.Item("mnuandrucker")->setChecked(kind == 0);
  menus_.Item("mnuzuranzeige")->setChecked(kind == 1);
  menus_.Item("mnuindatei")->setChecked(kind == 2);
  menus_.SetEnabled("mnualles", kind != 1);
  static const char* const kKindKeys[] = {"an_Drucker", "zur_Anzeige", "in_Datei"};
  // lang-key: an_Drucker
  // lang-key: zur_Anzeige
  // lang-key: in_Datei
  const CommandEnv& c = *context_;
  context_->AddMessage(c.AssistantText("Auswahl") + ": " + c.AssistantText(kKindKeys[kind]) + " ",
                       msg::kOutput, c.AssistantText("OK"));
}

// Step 1 of both outputs: the folders exist.
static void PrepareOutputFolders(const std::string& chosen, const std::filesystem::path& fallback) {
  // The non-throwing overload is used: an existing folder or a failure to create one is not
  // reported.
  std::error_code ignored;
  if (chosen.empty())
    std::filesystem::create_directories(fallback, ignored);
  else
    std::filesystem::create_directories(chosen, ignored);
}

void Editor::AddOutputMessage(std::string_view name_key, const std::string& result) {
  context_->AddMessage(context_->AssistantText(name_key), msg::kOutput, result);
}

// Step 3 of the outputs: one listing to where the output kind says.
void Editor::OutputOne(const std::string& name, const std::string& text) {
  const CommandEnv& c = *context_;
  const std::filesystem::path file = OutputFile(output_folder_, TEMP_PFAD_gu(), name);
  // Printing needs both kind 0 and the printer menu check. Otherwise a kind-0 request falls
  // through and writes the text file.
  if (output_kind_ == 0 && menus_.Item("mnuandrucker")->isChecked()) {
    std::filesystem::path pdf;
    std::filesystem::path fallback = file;
    // The PDF fallback path is the output file with its extension changed, for example list.txt
    // becomes list.pdf. PrintText reports the PDF it actually wrote through &pdf.
    fallback.replace_extension(".pdf");
    if (!PrintText(text, fallback, &pdf)) {
      context_->AddMessage(c.AssistantText("NoPrinterInstalled") + " ", msg::kClosed,
                           c.AssistantText("not_OK"));
      // print_ok_ is reset only by OutputCurrent and OutputAll. After one failed print, OutputAll
      // lists no more success messages for the rest of its files.
      print_ok_ = false;
      return;
    }
    if (print_ok_)
      AddOutputMessage("Ausgabe_an_Drucker", Utf8ToCp1252((pdf.empty() ? file : pdf).string()) +
                                                 ": " + c.AssistantText("OK"));
    return;
  }
  const bool written = WriteBytesAtomically(file, text);
  bool shown = true;
  if (output_kind_ == 1 && written) {
    // The open_document hook replaces the desktop opener when it is set. Nothing is opened if the
    // write failed, and for kind 2 shown stays true.
    shown =
        open_document
            ? open_document(file)
            : QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
  }
  if (!print_ok_) return;
  // The message reads OK only when the file was written and, for display, was also opened.
  AddOutputMessage(
      output_kind_ == 1 ? "Ausgabe_in_MS-Write" : "Ausgabe_in_die_Datei",
      Utf8ToCp1252(file.string()) + ": " + c.AssistantText(written && shown ? "OK" : "not_OK"));
}

void Editor::OutputCurrent() {
  const CommandEnv& c = *context_;
  PrepareOutputFolders(output_folder_, TEMP_PFAD_gu());
  print_ok_ = true;
  // The listing is built from the view text already shown, not by reloading the source file.
  if (program_->loaded()) {
    OutputOne(program_->ProgramBaseName,
              OutputText(c.language, program_->ProgramBaseName, view_state_.ViewText));
  } else {
    context_->AddMessage(
        c.AssistantText("Datei_nicht_ausgewaehlt") + ": " + c.AssistantText("no_datei") + " ",
        msg::kOutput, c.AssistantText("not_OK"));
  }
  // MenuCommandChosen is set even when no program is loaded.
  mode_state_.MenuCommandChosen = true;
}

void Editor::OutputAll() {
  const CommandEnv& c = *context_;
  PrepareOutputFolders(output_folder_, TEMP_PFAD_gu());
  print_ok_ = true;
  context_->AddMessage(c.AssistantText("einige_Minuten_dauern") + "! ", msg::kOutput,
                       c.AssistantText("Geduld"));
  std::vector<std::string> names;
  // A name passes only with more than four characters and an upper-cased tail of ".SRC". For
  // example, "a.src" passes but ".src" on its own does not.
  for (const std::string& name : file_dialog_->ReadFileList_gu())
    if (name.size() > 4 && ToUpper(name.substr(name.size() - 4)) == ".SRC") names.push_back(name);
  // One LineTable is shared by every file in the loop.
  auto table = std::make_unique<LineTable>();
  for (const std::string& name : names) {
    const std::string base = name.substr(0, name.size() - 4);
    std::string source;
    GetThisFile(FileSource{*context_, file_dialog_->folder()}, name, source);
    std::string view_text;
    // Files for which LoadPrintTable fails are skipped without a message.
    if (LoadPrintTable(*program_, *context_, *table, source, &view_text))
      OutputOne(base, OutputText(c.language, base, view_text));
    // Events are processed after each file so the window stays responsive during a long run.
    context_->progress.ProcessEvents();
  }
  mode_state_.MenuCommandChosen = true;
}

void Editor::SetOutputPath() {
  const CommandEnv& c = *context_;
  const std::string name =
      program_->loaded() ? program_->ProgramBaseName + ".txt" : std::string("Unbekant.txt");
  const std::string home = CurrentEnvironment().home;
  auto chosen = dialogs_->AskSaveFileName(
      c.AssistantText("SetPathforOutputFile"),
      output_folder_.empty() ? (home.empty() ? "/" : home) : output_folder_, name, "*.txt");
  // A cancelled dialog, or an answer without any '/', leaves output_folder_ unchanged.
  if (chosen && chosen->find('/') != std::string::npos) {
    // The folder of the chosen file, with its letter case: Linux paths are case-sensitive.
    output_folder_ = chosen->substr(0, chosen->rfind('/') + 1);
    context_->AddMessage(c.AssistantText("Setpath"), msg::kOutput,
                         Utf8ToCp1252(output_folder_) + ": " + c.AssistantText("OK"));
    return;
  }
  context_->AddMessage(c.AssistantText("Setpath"), msg::kOutput,
                       output_folder_.empty()
                           ? c.AssistantText("NoSetPath") + ": " + c.AssistantText("not_OK")
                           : Utf8ToCp1252(output_folder_) + ": " + c.AssistantText("oldpath"));
}

}  // namespace velmora
