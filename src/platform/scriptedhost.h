#pragma once
// TScriptedHost: a host without a screen. Dialogs are answered from queues, every message box
// and status field is recorded, posted jobs wait until RunPostedJobs, and timers run on a fake
// clock advanced by AdvanceTime. Tests use it; so does the command-line tool, which prints the
// message boxes instead (EchoMessages).

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/host.h"

namespace qel {

class TScriptedHost : public THost {
 public:
  struct TMessage {
    TMsgDlgType Type;
    std::string Text;
    unsigned Buttons;
  };
  struct TQuery {
    std::string Caption, Prompt, Default;
  };

  TScriptedHost();
  ~TScriptedHost() override;

  void SetStatusField(int index, const std::string& text) override;
  std::string StatusField(int index) const override;
  void RepaintStatusBar() override { ++StatusRepaints; }
  TModalResult MessageBox(TMsgDlgType type, const std::string& text, unsigned buttons) override;
  bool InputQuery(const std::string& caption, const std::string& prompt,
                  std::string& value) override;
  bool OpenFileDialog(TFileDialogSpec& spec) override;
  bool SaveFileDialog(TFileDialogSpec& spec) override;
  bool BrowseFolder(const std::string& title, std::string& folder) override;
  void SetBusyCursor(bool busy) override { Busy = busy; }
  void ProcessEvents() override;
  void PostJob(std::function<void()> job) override;
  std::unique_ptr<THostTimer> CreateTimer(std::function<void()> onTick) override;
  std::int64_t NowMs() const override { return Now; }
  void SetClipboardText(const std::string& text) override { Clipboard = text; }
  std::string ClipboardText() const override { return Clipboard; }
  void ShowHelp(const std::string& page) override { HelpPages.push_back(page); }
  void Invalidate(TControl*) override { ++Invalidations; }

  // Runs posted jobs (also those they post) until none is left or `limit` ran; returns the count.
  int RunPostedJobs(int limit = 100000);
  // Moves the fake clock on by `ms`, firing due timer ticks in time order; a tick that takes
  // long (it may advance Now itself) delays the next, as a real event loop would.
  void AdvanceTime(int ms);

  // Answers. An empty queue answers message boxes with the first of OK/Yes offered, and
  // cancels input and file dialogs.
  std::deque<TModalResult> BoxAnswers;
  std::deque<std::optional<std::string>> InputAnswers;
  std::deque<std::optional<std::string>> FileAnswers;
  std::deque<std::optional<std::string>> FolderAnswers;

  // Called on every ProcessEvents: lets a test act "while" a computation runs.
  std::function<void()> OnProcessEvents;
  // Print message boxes to standard error as they come.
  bool EchoMessages = false;

  std::vector<TMessage> Messages;
  std::vector<TQuery> Queries;
  std::vector<TFileDialogSpec> FileDialogs;
  std::vector<std::string> HelpPages;
  std::string Status[StatusFieldCount];
  std::string Clipboard;
  std::int64_t Now = 0;
  bool Busy = false;
  int ProcessEventsCalls = 0;
  int StatusRepaints = 0;
  int Invalidations = 0;

 private:
  class TFakeTimer;
  friend class TFakeTimer;
  std::vector<TFakeTimer*> fTimers;
  std::deque<std::function<void()>> fJobs;
};

}  // namespace qel
