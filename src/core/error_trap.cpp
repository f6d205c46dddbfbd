#include "core/error_trap.h"

#include "core/morse.h"
#include "core/prompt.h"
#include "core/text_value.h"
#include "gfx/screen.h"
#include "platform/errors.h"

namespace kivo {
namespace {

constexpr int kTrapColour = 15;

// The probe entries answer "is this display mode there?"; true when handled.
bool ProbeAnswer(CoreParts& st, int code) {
  if (code != err::kIllegalFunction) return false;
  switch (st.error.trapMode) {
    case TrapMode::kPagesProbe:
      st.screen.twoPages = false;
      return true;
    case TrapMode::kRowsProbe:
      st.screen.maxTextRows = 25;
      return true;
    case TrapMode::kMode9Probe:
      st.screen.screenMode = 8;
      return true;
    case TrapMode::kMode8Probe:
      st.screen.screenMode = 2;
      return true;
    case TrapMode::kGeneral:
      break;
  }
  return false;
}

void Say(Platform& p, std::string_view text) {
  p.screen.Print(text, kTrapColour);
}

void NewLine(Platform& p) {
  p.screen.Locate(p.screen.cursorRow() + 1, 1);
}

// The red box for a failure nobody expected; Enter goes back to the loop,
// anything typed ends the program.
[[noreturn]] void DiagnosticReport(CoreParts& st, Platform& p, int code) {
  NewLine(p);
  Say(p, "***");
  p.screen.Locate(13, 1);
  const float h = st.screen.rowHeight;
  p.screen.FillBox(0, static_cast<int>(11 * h), gfx::kWidth, static_cast<int>(18 * h), 12);
  if (code == err::kOutOfMemory) {
    Say(p, "OUT OF MEMORY!  TRY ELIMINATING SOME TSR's...");
    NewLine(p);
  } else {
    Say(p, "LM,PM:" + NumberText(st.tables.statusIndex) + NumberText(st.tables.currentStation));
    NewLine(p);
    Say(p, "A$:" + st.loop.lineBuffer.substr(0, 76));
    NewLine(p);
    Say(p, "C$:" + st.error.cmdsAnswer.substr(0, 76));
    NewLine(p);
    Say(p, "ES$" + st.error.traceText.substr(0, 76));
    NewLine(p);
    st.loop.gpsPairOpen = false;
  }
  Say(p, "OOOPS! ERR number " + std::to_string(code) + "  Hit ENTER to resume or Q to Quit");
  NewLine(p);
  const std::string answer = ReadKeyLine(st, p, p.screen.cursorRow(), 1);
  st.loop.lineBuffer = answer;
  if (!answer.empty()) {
    // No backup is written: the operator chose to leave as things are.
    st.loop.quitRequested = true;
    st.loop.exitStatus = 1;
  }
  st.error.errorCode = 0;
  throw RestartLoop{};
}

}  // namespace

void SetTrap(CoreParts& st, TrapMode mode) {
  st.error.trapMode = mode;
}

Continuation ErrorTrap(CoreParts& st, Platform& p, int code) {
  if (code == 0) return Continuation::kResumeNext;
  if (ProbeAnswer(st, code)) return Continuation::kResumeNext;

  st.error.errorCode = code;
  p.screen.Locate(1, 56);
  if (code == err::kDeviceIo) {
    Say(p, "I/O-glitch-");
    if (++st.loop.code57Retries <= kMaxDeviceRetries) return Continuation::kRetry;
    // A device that never recovers is reported like any device fault.
    st.loop.code57Retries = 0;
    Say(p, "*DEVICE FAULT* ");
    return Continuation::kResumeNext;
  }
  st.loop.code57Retries = 0;
  if (code == err::kCommOverflow) {
    if (st.settings.telnetPresent == 0) Say(p, "Comm-buffer-overflow");
    if (st.error.traceText == "TNCcomms") st.error.traceText.clear();
    return Continuation::kResumeNext;
  }
  SendCw(st, p, "EH");
  // The file channels the classic trap closes here do not exist: every file
  // operation opens and closes its file itself.
  switch (code) {
    case err::kDeviceTimeout:
    case err::kDeviceFault:
    case err::kDeviceUnavailable:
    case err::kOutOfPaper:
      Say(p, "*DEVICE FAULT* ");
      return Continuation::kResumeNext;
    case err::kFileNotFound:
      Say(p, st.error.fileName + "-NotFound");
      return Continuation::kResumeNext;
    case err::kBadFileNumber:
      Say(p, st.error.fileName + "-Bad#");
      return Continuation::kResumeNext;
    case err::kBadFileName:
      Say(p, st.error.fileName + "-BadName");
      return Continuation::kResumeNext;
    case err::kPastEnd:
      return Continuation::kResumeNext;
    case err::kSyntax:
      Say(p, "SYNTAX-error");
      break;
    case err::kPathNotFound:
      Say(p, "ERROR! Check your KIVO SUBDIRECTORIES");
      return Continuation::kResumeNext;
    default:
      break;
  }
  if (code == err::kOutOfStringSpace) {
    st.error.errorCode = 0;
    throw RestartLoop{};
  }
  DiagnosticReport(st, p, code);
}

int Trapped(CoreParts& st, Platform& p, const std::function<int()>& operation) {
  for (;;) {
    const int code = operation();
    if (code == 0) {
      st.loop.code57Retries = 0;
      return 0;
    }
    if (ErrorTrap(st, p, code) == Continuation::kResumeNext) return code;
  }
}

}  // namespace kivo
