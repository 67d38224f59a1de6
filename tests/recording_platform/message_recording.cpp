// The message queue, the default window procedure and message boxes.
#include "platform/windows_api.h"
#include "tests/recording_platform/call_text.h"
#include "tests/recording_platform/platform_script.h"
#include "tests/recording_platform/recorder.h"

LRESULT DeliverRecordedMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Logged before the procedure runs, so the calls the procedure makes follow this line in the
  // log.
  RecordCall("wndproc(%s, %s, %s, %s)", HandleText(window).c_str(), MessageText(message).c_str(),
             HexText(wParam).c_str(), HexText(static_cast<uintptr_t>(lParam)).c_str());
  // With no procedure registered the message is still logged, and the answer is 0.
  if (PlatformState.windowProc == nullptr) return 0;
  return PlatformState.windowProc(window, message, wParam, lParam);
}

// Only the two exact values have names; a combination such as PM_REMOVE with PM_NOYIELD is written
// 0x3.
static std::string RemoveText(UINT removeMessage) {
  if (removeMessage == PM_REMOVE) return "PM_REMOVE";
  if (removeMessage == PM_NOREMOVE) return "PM_NOREMOVE";
  return HexText(removeMessage);
}

extern "C" {

// Each call begins a frame of the script (see PlatformScriptRecord::onFrame).
BOOL WINAPI PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage) {
  // The window and the filter range are only logged; they do not affect which message is given.
  RecordCall("PeekMessageA(%s, %s, %u, %u, %s)", message == nullptr ? "0" : "&msg", HandleText(window).c_str(),
             filterMin, filterMax, RemoveText(removeMessage).c_str());
  // Counted before anything can return, so a call that finds no message still counts as a frame.
  ++PlatformState.frame;
  // Runs before the queue is looked at, so a message posted by the callback can be returned by
  // this same call. The test is needed because calling an empty std::function throws.
  if (PlatformScript.onFrame) PlatformScript.onFrame(PlatformState.frame);
  if (message == nullptr || PlatformState.messageQueue.empty()) return FALSE;
  *message = PlatformState.messageQueue.front();
  // Tested as a bit, so flags combined with PM_REMOVE still take the message. Without it the
  // message stays in front and the next call gives it again.
  if ((removeMessage & PM_REMOVE) != 0) PlatformState.messageQueue.pop_front();
  return TRUE;
}

BOOL WINAPI TranslateMessage(const MSG* message) {
  RecordCall("TranslateMessage(%s)", MessageArgumentsText(message).c_str());
  return FALSE;  // no character message results
}

// A message for no window (WM_QUIT) or for a window that is gone reaches no
// procedure.
LRESULT WINAPI DispatchMessageA(const MSG* message) {
  RecordCall("DispatchMessageA(%s)", MessageArgumentsText(message).c_str());
  if (message == nullptr || message->hwnd == nullptr || message->hwnd != PlatformState.window) return 0;
  return DeliverRecordedMessage(message->hwnd, message->message, message->wParam, message->lParam);
}

// Takes no default action: WM_CLOSE, for which Windows would destroy the window, is only logged
// here.
LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  RecordCall("DefWindowProcA(%s, %s, %s, %s)", HandleText(window).c_str(), MessageText(message).c_str(),
             HexText(wParam).c_str(), HexText(static_cast<uintptr_t>(lParam)).c_str());
  return PlatformScript.defWindowProcResult;
}

void WINAPI PostQuitMessage(int exitCode) {
  RecordCall("PostQuitMessage(%d)", exitCode);
  // Goes behind the messages already queued. Its null window makes DispatchMessageA give it to no
  // procedure, so the loop must recognise WM_QUIT itself.
  PostRecordedMessage(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0);
}

// Returns at once with IDOK whatever buttons type asks for, so a run never waits for a user.
int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  RecordCall("MessageBoxA(%s, %s, %s, %s)", HandleText(owner).c_str(), QuotedText(text).c_str(),
             QuotedText(caption).c_str(), HexText(type).c_str());
  return IDOK;
}

}  // extern "C"
