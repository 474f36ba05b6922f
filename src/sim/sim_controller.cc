/*
 * Simulates a robot controller over a cell folder. It holds a table of built-in system variables,
 * data lists read from the cell's files, two interpreter levels, kinematics, and a motion runner
 * that moves $AXIS_ACT. Read and SetVar route each name to machine data, configuration, the
 * selected module's data list or the system table. Forward and Inverse combine $ROBROOT, $BASE,
 * $TOOL and $IPO_MODE with an arm model whose geometry and limits come from variables. Select, Run
 * and Tick drive the robot level (index 1): Run plans the motions from the selected source, and
 * each Tick advances them by the elapsed time, stopping at the soft limits.
 */
#include "sim/sim_controller.h"

#include <algorithm>
#include <cmath>

#include "base/strings.h"
#include "sim/soft_limits.h"

namespace velmora::sim {
namespace fs = std::filesystem;
namespace {

// Example: a 100 ms tick moves the leading axis 9 degrees.
constexpr double kAxisSpeed = 90.0;  // degrees per second for the axis that moves most
constexpr const char* kAxisNames[] = {"A1", "A2", "A3", "A4", "A5", "A6"};
constexpr const char* kExternalNames[] = {"E1", "E2", "E3", "E4", "E5", "E6"};

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// Only one pair of quotes enclosing the trimmed text is removed; a lone quote character stays.
std::string Unquoted(std::string_view text) {
  std::string t = Trim(text);
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') return t.substr(1, t.size() - 2);
  return t;
}

// The module name (file name without extension) of a controller path.
std::string ModuleName(std::string_view path) {
  // Example: "/R1/Folder/Prog.src" gives "Prog". The name is cut at its first dot, so "a.b.src"
  // gives "a".
  auto sep = path.find_last_of("\\/");
  std::string name(sep == std::string_view::npos ? path : path.substr(sep + 1));
  return name.substr(0, name.find('.'));
}

SimError Protected(const VarRef& ref) {
  return MakeError(ErrorNo::kWriteProtected, "WRITE_PROTECTED", "the variable is write-protected",
                   {ref.Key()});
}

SimError Unknown(const VarRef& ref) {
  return MakeError(ErrorNo::kUnknownVariable, "VAR_UNKNOWN", "variable not declared", {ref.Key()});
}

SimError InterpreterError(std::string why, std::string_view name) {
  return MakeError(ErrorNo::kInterpreter, "INTERPRETER", std::move(why), {std::string(name)});
}

// An absent component yields the fallback and leaves *ok alone. A present non-number yields the
// fallback and clears *ok. Callers start with ok = true.
double ComponentOr(const Aggregate& value, const char* name, double fallback, bool* ok) {
  const std::string* text = value.Find(name);
  if (!text) return fallback;
  auto number = ParseReal(*text);
  if (!number) *ok = false;
  return number.value_or(fallback);
}

}  // namespace

// Seeds the system table; the writable flag decides whether SystemWrite accepts an unprivileged
// write.
SimController::SimController(fs::path cell_folder) : cell_(std::move(cell_folder)) {
  auto set = [this](const std::string& key, std::string type, std::string text, bool writable) {
    system_[key] = {{std::move(type), std::move(text)}, writable};
  };
  const std::string null_frame = "{X 0.0,Y 0.0,Z 0.0,A 0.0,B 0.0,C 0.0}";
  set("$AXIS_ACT", "E6AXIS",
      "{A1 0.0,A2 -90.0,A3 90.0,A4 0.0,A5 0.0,A6 0.0,E1 0.0,E2 0.0,E3 0.0,E4 0.0,E5 0.0,E6 0.0}",
      false);
  set("$NULLFRAME", "FRAME", null_frame, false);
  set("$ROBROOT", "FRAME", null_frame, false);
  set("$TOOL", "FRAME", null_frame, true);
  set("$BASE", "FRAME", null_frame, true);
  set("$IPO_MODE", "IPO_MODE", "#BASE", true);
  set("$NUMSTATE", "BOOL", "FALSE", true);
  set("$DATAPATH", "CHAR", "\"\"", true);
  set("$PRO_I_O", "CHAR", "\"/R1/SPS()\"", true);
  set("$MODE_OP", "MODE_OP", "#T1", false);
  set("$OV_PRO", "INT", "100", true);
  // Soft limits start from AxisLimits' defaults and the read-only $AXIS_MIN/$AXIS_MAX from
  // MechanicalLimits, indexed 1..6.
  AxisLimits limits;
  const AxisLimits mechanical = MechanicalLimits();
  for (size_t i = 0; i < 6; ++i) {
    // Array elements are stored under keys like "$SOFTN_END[1]". SystemRead looks for name + "[1]"
    // to tell an array from an unknown name.
    const std::string index = "[" + std::to_string(i + 1) + "]";
    set("$SOFTN_END" + index, "REAL", FormatReal(limits.low[i]), true);
    set("$SOFTP_END" + index, "REAL", FormatReal(limits.high[i]), true);
    set("$AXIS_MIN" + index, "REAL", FormatReal(mechanical.low[i]), false);
    set("$AXIS_MAX" + index, "REAL", FormatReal(mechanical.high[i]), false);
  }
}

bool SimController::Start(std::string* reason) {
  // Check supplies the reason when the cell folder is not usable.
  if (!cell_.Check(reason)) return false;
  // The control program is the text before '(' in $PRO_I_O, e.g. "/R1/SPS()" becomes "/R1/SPS". It
  // is selected on level 0.
  std::string control = Unquoted(system_["$PRO_I_O"].value.text);
  control = control.substr(0, control.find('('));
  SimError ignored;
  Select(control, "", false, 0, &ignored);  // a cell without a control program runs without
  return true;
}

// ---- variables

ExpressionHooks SimController::Hooks() {
  // Three callbacks bound to this controller: variable reads, FORWARD with limit checking, and
  // INVERSE.
  return {
      [this](const VarRef& ref, Value* value, SimError* error) { return Read(ref, value, error); },
      [this](const Aggregate& axes, Value* pos, SimError* error) {
        return Forward(axes, true, pos, error);
      },
      [this](const Aggregate& pos, const std::optional<Aggregate>& start, Value* axes,
             SimError* error) { return Inverse(pos, start, axes, error); }};
}

// One DataList per path, created on first use. If Refresh fails, this call gets nullptr but the
// entry stays for the next try.
static DataList* Cached(std::map<fs::path, std::unique_ptr<DataList>>& lists,
                        const std::optional<fs::path>& file) {
  if (!file) return nullptr;
  auto& list = lists[*file];
  if (!list) list = std::make_unique<DataList>(*file);
  return list->Refresh() ? list.get() : nullptr;
}

std::optional<fs::path> SimController::Locate(
    const std::string& key, const std::function<std::optional<fs::path>()>& find) {
  constexpr auto kRetry = std::chrono::milliseconds(500);
  const auto now = std::chrono::steady_clock::now();
  auto [entry, fresh] = located_.try_emplace(key);
  std::error_code ec;
  // A remembered path that is still a regular file is returned without searching.
  if (!fresh && entry->second.path && fs::is_regular_file(*entry->second.path, ec))
    return entry->second.path;
  // A search runs for a new key or a vanished file. After a failed search, it runs again only once
  // 500 ms have passed; until then the empty result is returned.
  if (fresh || entry->second.path || now - entry->second.searched > kRetry) {
    entry->second.path = find();
    entry->second.searched = now;
  }
  return entry->second.path;
}

DataList* SimController::Machine() {
  return Cached(data_lists_,
                Locate("machine", [this] { return cell_.FindFile("MADA", "$MACHINE.DAT"); }));
}

DataList* SimController::Config() {
  return Cached(data_lists_,
                Locate("config", [this] { return cell_.FindFile("System", "$CONFIG.DAT"); }));
}

// The module is taken from $DATAPATH, e.g. "/R1/Prog.src" gives "Prog.DAT". The cache key is upper
// case, so case variants share one entry.
DataList* SimController::ModuleDataList() {
  std::string path = Unquoted(system_["$DATAPATH"].value.text);
  std::string module = ModuleName(path);
  if (module.empty()) return nullptr;
  const std::string file = module + ".DAT";
  return Cached(data_lists_, Locate("module " + ToUpper(file),
                                    [this, &file] { return cell_.FindModule(file); }));
}

bool SimController::SystemRead(const VarRef& ref, Value* value, SimError* error) {
  // Computed from $AXIS_ACT through Forward without limit checks.
  if (ref.name == "$POS_ACT") {
    // Where the robot stands has a pose even outside limits changed since.
    Aggregate axes = *ParseAggregate(system_["$AXIS_ACT"].value.text);
    return Forward(axes, false, value, error);
  }
  if (ref.name == "$PRO_IP") {
    *value = {"PRO_IP", ProgramIp()};
    return true;
  }
  // The last character of the name picks level 0 or 1.
  if (ref.name == "$PRO_STATE0" || ref.name == "$PRO_STATE1") {
    *value = {"PRO_STATE", levels_[ref.name.back() - '0'].state};
    return true;
  }
  if (ref.name == "$PRO_NAME0" || ref.name == "$PRO_NAME1") {
    *value = {"CHAR", Quoted(ModuleName(levels_[ref.name.back() - '0'].path))};
    return true;
  }
  auto found = system_.find(ref.Key());
  // A missing key, or an index on a plain variable, is an error. If name + "[1]" exists, the name
  // is an array: an indexed reference is out of range, and a bare one lacks its index.
  if (found == system_.end() || (ref.index && system_.contains(ref.name))) {
    if (system_.contains(ref.name + "[1]")) {
      *error = MakeError(ref.index ? ErrorNo::kIndexOutOfRange : ErrorNo::kSyntax,
                         ref.index ? "INDEX_RANGE" : "INDEX_EXPECTED",
                         ref.index ? "index out of range" : "an array element needs an index",
                         {ref.Key()});
    } else {
      *error = Unknown(ref);
    }
    return false;
  }
  *value = found->second.value;
  return true;
}

// $-names are looked up in machine data, then configuration, then the system table. Other names go
// to the module's data list, then configuration. The first list that declares the name answers.
bool SimController::Read(const VarRef& ref, Value* value, SimError* error) {
  if (ref.name.starts_with("$")) {
    if (DataList* machine = Machine(); machine && machine->Declares(ref.name))
      return machine->Get(ref, value, error);
    if (DataList* config = Config(); config && config->Declares(ref.name))
      return config->Get(ref, value, error);
    return SystemRead(ref, value, error);
  }
  if (DataList* module = ModuleDataList(); module && module->Declares(ref.name))
    return module->Get(ref, value, error);
  if (DataList* config = Config(); config && config->Declares(ref.name))
    return config->Get(ref, value, error);
  *error = Unknown(ref);
  return false;
}

bool SimController::ShowVar(std::string_view name, std::string* answer, SimError* error) {
  Value value;
  auto ref = ParseVarRef(name);
  // A text that parses as a variable reference is read directly; anything else is evaluated as an
  // expression with the hooks.
  bool ok = ref ? Read(*ref, &value, error) : Evaluate(name, Hooks(), &value, error);
  if (ok) *answer = AnswerText(value);
  return ok;
}

bool SimController::SystemWrite(const VarRef& ref, const Value& value, bool privileged,
                                SimError* error) {
  // Only a privileged write may set a level state; the value is converted to PRO_STATE before it
  // is stored.
  if (ref.name == "$PRO_STATE0" || ref.name == "$PRO_STATE1") {
    Value state;
    if (!privileged) {
      *error = Protected(ref);
      return false;
    }
    if (!Assign("PRO_STATE", "", value, &state, error)) return false;
    levels_[ref.name.back() - '0'].state = state.text;
    return true;
  }
  auto found = system_.find(ref.Key());
  if (found == system_.end()) {
    Value ignored;
    // A name absent from the table but readable by SystemRead, such as $POS_ACT, is reported
    // write-protected. Otherwise SystemRead's error stands.
    if (SystemRead(ref, &ignored, error)) *error = Protected(ref);  // computed values
    return false;
  }
  SystemVariable& variable = found->second;
  if (!variable.writable && !privileged) {
    *error = Protected(ref);
    return false;
  }
  Value assigned;
  // The value is converted to the variable's declared type. On failure the stored value is left
  // unchanged.
  if (!Assign(variable.value.type, variable.value.text, value, &assigned, error)) return false;
  variable.value = assigned;
  return true;
}

bool SimController::SetVar(std::string_view name, std::string_view value_text, bool privileged,
                           SimError* error) {
  auto ref = ParseVarRef(name);
  if (!ref) {
    *error = MakeError(ErrorNo::kSyntax, "SYNTAX", "not a variable name", {std::string(name)});
    return false;
  }
  Value value;
  // The value is evaluated before the name is looked up, so expression errors come first.
  // `privileged` matters only for the system table.
  if (!Evaluate(value_text, Hooks(), &value, error)) return false;
  if (ref->name.starts_with("$")) {
    if (DataList* machine = Machine(); machine && machine->Declares(ref->name))
      return machine->Put(*ref, value, error);
    if (DataList* config = Config(); config && config->Declares(ref->name))
      return config->Put(*ref, value, error);
    return SystemWrite(*ref, value, privileged, error);
  }
  if (DataList* module = ModuleDataList(); module && module->Declares(ref->name))
    return module->Put(*ref, value, error);
  if (DataList* config = Config(); config && config->Declares(ref->name))
    return config->Put(*ref, value, error);
  *error = Unknown(*ref);
  return false;
}

// ---- kinematics

ArmKinematics SimController::Arm() {
  // Each component of $ARM_GEOMETRY overrides its ArmGeometry default. A missing or non-numeric
  // component keeps the default, because `ok` is not consulted.
  ArmGeometry geometry;
  if (DataList* machine = Machine(); machine && machine->Declares("$ARM_GEOMETRY")) {
    Value value;
    SimError ignored;
    if (machine->Get(*ParseVarRef("$ARM_GEOMETRY"), &value, &ignored)) {
      if (auto g = ParseAggregate(value.text)) {
        bool ok = true;
        geometry.a1 = ComponentOr(*g, "A1", geometry.a1, &ok);
        geometry.a2 = ComponentOr(*g, "A2", geometry.a2, &ok);
        geometry.b = ComponentOr(*g, "B", geometry.b, &ok);
        geometry.c1 = ComponentOr(*g, "C1", geometry.c1, &ok);
        geometry.c2 = ComponentOr(*g, "C2", geometry.c2, &ok);
        geometry.c3 = ComponentOr(*g, "C3", geometry.c3, &ok);
        geometry.c4 = ComponentOr(*g, "C4", geometry.c4, &ok);
      }
    }
  }
  // The software limit switches, within the mechanical range of each axis.
  auto read = [this](const char* low_name, const char* high_name, AxisLimits limits) {
    for (size_t i = 0; i < 6; ++i) {
      Value value;
      SimError ignored;
      VarRef low{low_name, static_cast<int>(i + 1), false};
      VarRef high{high_name, static_cast<int>(i + 1), false};
      if (Read(low, &value, &ignored))
        limits.low[i] = ParseReal(value.text).value_or(limits.low[i]);
      if (Read(high, &value, &ignored))
        limits.high[i] = ParseReal(value.text).value_or(limits.high[i]);
    }
    return limits;
  };
  const AxisLimits mechanical = read("$AXIS_MIN", "$AXIS_MAX", MechanicalLimits());
  // planning_ is set only while a motion target is solved, so planning sees the mechanical range
  // alone.
  if (planning_) return ArmKinematics(geometry, mechanical);
  return ArmKinematics(geometry, read("$SOFTN_END", "$SOFTP_END", AxisLimits{}).Within(mechanical));
}

Frame SimController::FrameVariable(const char* name) {
  Value value;
  SimError ignored;
  // Any failure along the way yields the zero frame.
  if (!Read(*ParseVarRef(name), &value, &ignored)) return Frame{};
  auto aggregate = ParseAggregate(value.text);
  return aggregate ? FrameOf(*aggregate).value_or(Frame{}) : Frame{};
}

bool SimController::Forward(const Aggregate& axes_value, bool check_limits, Value* pos,
                            SimError* error) {
  Axes axes{};
  bool ok = true;
  for (size_t i = 0; i < 6; ++i) axes[i] = ComponentOr(axes_value, kAxisNames[i], 0.0, &ok);
  // A1 must be present and every given axis numeric; absent A2..A6 read as 0.
  if (!ok || !axes_value.Find("A1")) {
    *error = MakeError(ErrorNo::kTypeMismatch, "TYPE_MISMATCH", "FORWARD needs an axis value",
                       {DataForm(axes_value)});
    return false;
  }
  ArmKinematics arm = Arm();
  // Only the first axis found outside its limits is reported, and only when check_limits is set.
  if (int axis = arm.limits().Outside(axes); check_limits && axis >= 0) {
    const size_t i = static_cast<size_t>(axis);
    *error = MakeError(ErrorNo::kUnreachable, "AXIS_LIMIT",
                       std::string(kAxisNames[i]) + " " + FormatReal(axes[i]) +
                           " lies outside its limits " + FormatReal(arm.limits().low[i]) + " to " +
                           FormatReal(arm.limits().high[i]),
                       {DataForm(axes_value)});
    return false;
  }
  const Transform flange = arm.Forward(axes);
  const Transform tool = ToTransform(FrameVariable("$TOOL"));
  const Transform base = ToTransform(FrameVariable("$BASE"));
  const Transform root = ToTransform(FrameVariable("$ROBROOT"));
  Value mode;
  SimError ignored;
  Read(*ParseVarRef("$IPO_MODE"), &mode, &ignored);
  // In #TCP mode, $BASE rides on the flange and $TOOL stands in the world, so the result is the
  // tool seen from that moving base. Otherwise, the tool rides on the flange and the result is
  // expressed in $BASE.
  const Transform position = mode.text == "#TCP" ? (root * flange * base).inverse() * tool
                                                 : base.inverse() * root * flange * tool;
  // S and T come from the arm model. E1..E6 are copied from the input, and absent or non-numeric
  // ones become 0.
  const Status status = arm.StatusOf(axes);
  Aggregate out;
  SetFrame(&out, ToFrame(position));
  out.Set("S", std::to_string(status.s));
  out.Set("T", std::to_string(status.t));
  for (const char* e : kExternalNames) {
    const std::string* text = axes_value.Find(e);
    out.Set(e, FormatReal(text ? ParseReal(*text).value_or(0.0) : 0.0));
  }
  *pos = {"E6POS", DataForm(out)};
  return true;
}

bool SimController::Inverse(const Aggregate& pos, const std::optional<Aggregate>& start_value,
                            Value* axes_value, SimError* error) {
  auto frame = FrameOf(pos);
  // FrameOf fails on a non-numeric component; X must be present.
  if (!frame || !pos.Find("X")) {
    *error = MakeError(ErrorNo::kTypeMismatch, "TYPE_MISMATCH", "INVERSE needs a position",
                       {DataForm(pos)});
    return false;
  }
  // S and T are rounded to the nearest integer. An absent or non-numeric one passes nullopt to the
  // solver.
  auto whole = [&pos](const char* name) -> std::optional<int> {
    const std::string* text = pos.Find(name);
    if (!text) return std::nullopt;
    auto number = ParseReal(*text);
    if (!number) return std::nullopt;
    return static_cast<int>(std::lround(*number));
  };
  // The solver is seeded from $AXIS_ACT unless a start value is given; absent start axes read as
  // 0.
  Axes start = ActualAxes();
  if (start_value) {
    bool ok = true;
    for (size_t i = 0; i < 6; ++i) start[i] = ComponentOr(*start_value, kAxisNames[i], 0.0, &ok);
  }
  const Transform tool = ToTransform(FrameVariable("$TOOL"));
  const Transform base = ToTransform(FrameVariable("$BASE"));
  const Transform root = ToTransform(FrameVariable("$ROBROOT"));
  const Transform position = ToTransform(*frame);
  Value mode;
  SimError ignored;
  Read(*ParseVarRef("$IPO_MODE"), &mode, &ignored);
  // Solves Forward's two chains for the flange, one for each $IPO_MODE.
  const Transform flange = mode.text == "#TCP"
                               ? root.inverse() * tool * position.inverse() * base.inverse()
                               : root.inverse() * base * position * tool.inverse();
  // Arm() honours planning_, so motion planning checks mechanical limits only.
  auto axes = Arm().Inverse(flange, start, whole("S"), whole("T"));
  if (!axes) {
    *error = MakeError(ErrorNo::kUnreachable, "UNREACHABLE",
                       "the position cannot be reached within the axis limits", {DataForm(pos)});
    return false;
  }
  Aggregate out;
  for (size_t i = 0; i < 6; ++i) out.Set(kAxisNames[i], FormatReal((*axes)[i]));
  for (const char* e : kExternalNames) {
    const std::string* text = pos.Find(e);
    out.Set(e, FormatReal(text ? ParseReal(*text).value_or(0.0) : 0.0));
  }
  *axes_value = {"E6AXIS", DataForm(out)};
  return true;
}

Axes SimController::ActualAxes() {
  Axes axes{};
  auto aggregate = ParseAggregate(system_["$AXIS_ACT"].value.text);
  bool ok = true;
  // An unparsable $AXIS_ACT leaves all six axes at 0.
  for (size_t i = 0; i < 6 && aggregate; ++i)
    axes[i] = ComponentOr(*aggregate, kAxisNames[i], 0.0, &ok);
  return axes;
}

void SimController::SetActualAxes(const Axes& axes) {
  auto aggregate = ParseAggregate(system_["$AXIS_ACT"].value.text);
  if (!aggregate) return;
  // Only A1..A6 are rewritten; E1..E6 keep their values.
  for (size_t i = 0; i < 6; ++i) aggregate->Set(kAxisNames[i], FormatReal(axes[i]));
  system_["$AXIS_ACT"].value.text = DataForm(*aggregate);
}

// ---- interpreter

std::string SimController::ProgramIp() const {
  const Level& robot = levels_[1];
  // With no robot program selected, name and path are a single blank.
  std::string name = robot.path.empty() ? " " : ModuleName(robot.path);
  std::string path = robot.path.empty() ? " " : robot.path;
  return "{NAME[] " + Quoted(name) + ",SNR 0,NAME_C[] " + Quoted(path) +
         ",P_NAME[] \" \",I_EXECUTED FALSE,P_ARRIVED 0}";
}

bool SimController::Select(std::string_view name, std::string_view /*param*/, bool implicit_cancel,
                           int level, SimError* error) {
  if (level != 0 && level != 1) {
    *error =
        MakeError(ErrorNo::kBadRequest, "BAD_LEVEL", "level is 0 or 1", {std::to_string(level)});
    return false;
  }
  std::string path = Trim(name);
  std::string full;
  // A "NOXA:" path is resolved by the cell. Otherwise only the file name is searched: as given if
  // it has an extension, else with .SRC and then .SUB.
  if (ToUpper(path).starts_with("NOXA:")) {
    if (!cell_.Resolve(path, &full, error)) return false;
  } else {
    auto sep = path.find_last_of("\\/");
    std::string bare = sep == std::string::npos ? path : path.substr(sep + 1);
    std::optional<fs::path> module;
    if (bare.find('.') != std::string::npos) {
      module = cell_.FindModule(bare);
    } else if (!bare.empty()) {
      module = cell_.FindModule(bare + ".SRC");
      if (!module) module = cell_.FindModule(bare + ".SUB");
    }
    if (!module) {
      *error = MakeError(ErrorNo::kModuleNotFound, "MODULE_NOT_FOUND", "module not found", {path});
      return false;
    }
    full = cell_.ControllerPath(*module);
  }
  std::string upper = ToUpper(full);
  if (!upper.ends_with(".SRC") && !upper.ends_with(".SUB")) {
    *error = InterpreterError("only programs (.src, .sub) can be selected", full);
    return false;
  }
  Level& target = levels_[static_cast<size_t>(level)];
  // Selecting the running program again on level 0 succeeds without change. Any other selection
  // over an active program needs implicit_cancel.
  if (target.state == "#P_ACTIVE" && !implicit_cancel) {
    if (EqualsNoCase(target.path, full) && level == 0) return true;
    *error = InterpreterError("a program is running on this level", target.path);
    return false;
  }
  target.path = full;
  // Level 0 runs at once. Level 1 waits in #P_RESET, and its runner is cleared so Run plans
  // afresh.
  target.state = level == 0 ? "#P_ACTIVE" : "#P_RESET";
  if (level == 1) runner_.Clear();
  return true;
}

bool SimController::Stop(int level, SimError* error) {
  if (level != 0 && level != 1) {
    *error =
        MakeError(ErrorNo::kBadRequest, "BAD_LEVEL", "level is 0 or 1", {std::to_string(level)});
    return false;
  }
  Level& target = levels_[static_cast<size_t>(level)];
  // Only an active level changes state; any other state is kept and the call still succeeds.
  if (target.state == "#P_ACTIVE") target.state = "#P_STOP";
  return true;
}

bool SimController::Cancel(int level, SimError* error) {
  if (level != 0 && level != 1) {
    *error =
        MakeError(ErrorNo::kBadRequest, "BAD_LEVEL", "level is 0 or 1", {std::to_string(level)});
    return false;
  }
  Level& target = levels_[static_cast<size_t>(level)];
  // An active level must be stopped first. Cancelling clears the level's path and state, and on
  // level 1 the runner too.
  if (target.state == "#P_ACTIVE") {
    *error = InterpreterError("stop the program before cancelling it", target.path);
    return false;
  }
  target = Level{};
  if (level == 1) runner_.Clear();
  return true;
}

bool SimController::CheckFileChange(std::string_view controller_path, SimError* error) const {
  fs::path local;
  if (!cell_.Map(controller_path, true, &local, error)) return false;
  for (const Level& level : levels_) {
    if (level.path.empty()) continue;
    fs::path selected;
    SimError ignored;
    if (!cell_.Map(level.path, false, &selected, &ignored)) continue;
    // The match is on the same folder and a case-insensitive equal stem, so any file of a selected
    // program's module is refused. Levels whose path cannot be mapped are skipped.
    if (selected.parent_path() == local.parent_path() &&
        EqualsNoCase(selected.stem().string(), local.stem().string())) {
      *error = InterpreterError("the program is selected; cancel it first", level.path);
      return false;
    }
  }
  return true;
}

void SimController::PlanMotion() {
  std::string source;
  SimError ignored;
  // An unreadable source yields an empty plan, so the first Tick ends the program.
  if (!cell_.Read(levels_[1].path, &source, &ignored)) source.clear();
  runner_.Load(ReadMotionStatements(source));
}

bool SimController::ResolveMotionTarget(const std::string& target, Axes* axes, std::string* value,
                                        std::string* problem) {
  std::optional<Aggregate> aggregate;
  SimError error;
  // An inline aggregate is used as written. A name is looked up in the robot module's data list,
  // then in configuration.
  if (target.starts_with("{")) {
    *value = target;
  } else {
    DataList* lists[] = {
        Cached(data_lists_, cell_.FindModule(ModuleName(levels_[1].path) + ".DAT")), Config()};
    Value found;
    for (DataList* list : lists) {
      if (list && list->Get(VarRef{target, std::nullopt, false}, &found, &error)) {
        *value = found.text;
        break;
      }
    }
    // Nothing was copied, so neither list declared the name.
    if (value->empty()) {
      *problem = target + ": not declared";
      return false;
    }
  }
  aggregate = ParseAggregate(*value);
  if (!aggregate) {
    *problem = target + ": not a point";
    return false;
  }
  // A value without A1 is taken as Cartesian and solved from the current $AXIS_ACT. planning_
  // limits the check to the mechanical range.
  if (!aggregate->Find("A1")) {
    Value solved;
    // The target is what the program asks for: the switches stop the motion, not the plan.
    planning_ = true;
    const bool solved_ok = Inverse(*aggregate, std::nullopt, &solved, &error);
    planning_ = false;
    if (!solved_ok) {
      *problem = target + ": " + error.cause + " " + error.message;
      return false;
    }
    aggregate = ParseAggregate(solved.text);
  }
  bool ok = aggregate.has_value();
  // Reading stops at the first non-numeric axis; absent axes read as 0.
  for (size_t i = 0; i < 6 && ok; ++i)
    (*axes)[i] = ComponentOr(*aggregate, kAxisNames[i], 0.0, &ok);
  if (!ok) *problem = target + ": not a point";
  return ok;
}

nlohmann::json SimController::Trace() {
  // A copy of $AXIS_ACT with A1..A6 replaced, so external axes come from the current state. Any
  // failure gives an empty string.
  auto position = [this](const Axes& axes) {
    auto aggregate = ParseAggregate(system_["$AXIS_ACT"].value.text);
    Value pos;
    SimError ignored;
    if (!aggregate) return std::string();
    for (size_t i = 0; i < 6; ++i) aggregate->Set(kAxisNames[i], FormatReal(axes[i]));
    return Forward(*aggregate, false, &pos, &ignored) ? pos.text : std::string();
  };
  nlohmann::json motions = nlohmann::json::array();
  for (const PathTraceEntry& entry : runner_.trace()) {
    motions.push_back({{"motion", entry.motion},
                       {"line", entry.line},
                       {"kind", entry.kind},
                       {"target", entry.target},
                       {"value", entry.value},
                       {"target_axes", entry.target_axes},
                       {"reached", entry.reached},
                       {"reached_pos", entry.done ? position(entry.reached) : std::string()},
                       {"done", entry.done},
                       {"problem", entry.problem}});
  }
  nlohmann::json samples = nlohmann::json::array();
  for (const Axes& axes : runner_.samples())
    samples.push_back({{"axis_act", axes}, {"pos_act", position(axes)}});
  return {{"motions", motions}, {"samples", samples}};
}

bool SimController::Run(SimError* error) {
  Level& robot = levels_[1];
  if (robot.path.empty()) {
    *error = InterpreterError("no program selected on the robot level", "");
    return false;
  }
  // Replanning happens only from reset or end; from #P_STOP the run resumes where it left off.
  if (robot.state == "#P_RESET" || robot.state == "#P_END") PlanMotion();
  robot.state = "#P_ACTIVE";
  return true;
}

void SimController::Tick(std::chrono::milliseconds elapsed) {
  Level& robot = levels_[1];
  if (robot.state != "#P_ACTIVE") return;
  // Example: 100 ms elapsed gives a 9-degree step.
  const double step = kAxisSpeed * static_cast<double>(elapsed.count()) / 1000.0;
  Axes current = ActualAxes();
  const bool moving = runner_.Step(
      step, current,
      [this](const std::string& target, const Axes&, Axes* axes, std::string* value,
             std::string* problem) { return ResolveMotionTarget(target, axes, value, problem); });
  // Ending the program or stopping on an unresolvable target both end the level; the trace keeps
  // the problem.
  if (!moving) {
    robot.state = "#P_END";
    return;
  }
  // A step that would breach a soft limit is discarded: $AXIS_ACT keeps the pre-step axes, the
  // level stops and a message is queued.
  if (auto stop = SoftLimitStop(Arm().limits(), ActualAxes(), current)) {
    robot.state = "#P_STOP";
    AddMessage(*stop);
    return;
  }
  SetActualAxes(current);
}

bool SimController::IoRestart(int type, int bus, int /*argument*/, SimError* error) {
  const bool known_bus = bus == velmora::IoRestart || (bus >= IBusReset && bus <= PerceptronReset);
  // Only type 12 with a known bus is accepted, and the argument is not read. Accepting changes no
  // state.
  if (type != 12 || !known_bus) {
    *error = MakeError(ErrorNo::kBadRequest, "IO_RESTART", "unknown I/O restart",
                       {std::to_string(type), std::to_string(bus)});
    return false;
  }
  return true;
}

ServerErrorRecord SimController::AddMessage(const std::string& text) {
  // Handles count up from next_message_, and each record's first number is 1000 plus the handle.
  const int32_t handle = next_message_++;
  messages_.push_back(MessageRecord(1000 + handle, handle, text));
  return messages_.back();
}

nlohmann::json SimController::State() const {
  nlohmann::json levels = nlohmann::json::array();
  for (const Level& level : levels_) {
    levels.push_back({{"state", level.state}, {"path", level.path}});
  }
  // at() is needed in this const method; the constructor always creates $AXIS_ACT.
  auto axes = system_.at("$AXIS_ACT").value;
  return {{"levels", levels},
          {"messages", messages_.size()},
          {"axis_act", AnswerText(axes)},
          {"motion_targets", runner_.size()}};
}

}  // namespace velmora::sim
