// A listening socket where the program looks for a local X server, standing
// in for servers that misbehave: one that never answers, one that stops in
// the middle of its reply, one that refuses. It is bound in the abstract
// socket namespace, which Xlib tries first for a local display, so it leaves
// no file behind.
#pragma once

#include <string>

#include "tests/window/harness/deadline.h"

struct FakeXServer {
  int listener;      // -1 when it could not be set up
  int client;        // the accepted connection, or -1
  std::string name;  // ":N", for the DISPLAY of the program under test
  std::string error;
};

// Listens on a display number that nothing else uses, without accepting:
// a client's connection then succeeds and its setup request goes unread.
FakeXServer ListenAsFakeXServer();

// Accepts one connection and writes `reply` to it; false, with the error
// set, when no client came before the deadline.
bool AnswerFakeXClient(FakeXServer& server, const std::string& reply, Deadline deadline);

void CloseFakeXServer(FakeXServer& server);

// The beginning of a successful setup reply that announces more than it
// sends, and a refusal with the given reason.
std::string HalfSetupReply();
std::string SetupRefusal(const std::string& reason);
