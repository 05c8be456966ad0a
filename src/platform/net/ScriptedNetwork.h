#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "platform/net/Network.h"

// The network of headless runs: reachable or not, as the script says, and one scripted server
// that answers every GET. A request answers on the next delivery after it was made.
class ScriptedNetwork final : public Network {
public:
  // How the server answers: with a text, with a failed request (nothing arrives), never, or with
  // the text a clock gives at the moment of the request (a server that keeps time over days).
  enum class Answer { Text, Fail, Hang, Clock };

  bool IsReachable() const override { return reachable_; }
  void SetReachable(bool on) { reachable_ = on; }

  void Get(const std::string& url, ReplyCallback done) override {
    ++requests_;
    lastUrl_ = url;
    HttpReply reply;
    if (!reachable_) {
      reply.error = "the network is unreachable";
    } else if (answer_ == Answer::Hang) {
      return;  // the request never ends, as with a server that accepts and stays silent
    } else if (answer_ == Answer::Text) {
      reply.ok = true;
      reply.status = 200;
      reply.body = text_;
    } else if (answer_ == Answer::Clock && clockText_) {
      reply.ok = true;
      reply.status = 200;
      reply.body = clockText_();
    } else {
      reply.error = "the server did not answer";
    }
    ready_.emplace_back(std::move(done), std::move(reply));
  }
  void Deliver() override {
    // Asked after every frame: an empty round must not make (and allocate) a queue to swap in.
    if (ready_.empty()) return;
    std::deque<std::pair<ReplyCallback, HttpReply>> ready;
    ready.swap(ready_);
    for (auto& [done, reply] : ready)
      if (done) done(reply);
  }

  // Until a script says otherwise there is no server to answer, as in the shipped settings.
  void SetAnswer(Answer answer, std::string text = {}) {
    answer_ = answer;
    text_ = std::move(text);
  }
  // The clock the Clock answer reads.
  void SetClockText(std::function<std::string()> clockText) { clockText_ = std::move(clockText); }
  int Requests() const { return requests_; }
  const std::string& LastUrl() const { return lastUrl_; }

private:
  bool reachable_ = true;
  Answer answer_ = Answer::Fail;
  std::string text_;
  std::function<std::string()> clockText_;
  std::deque<std::pair<ReplyCallback, HttpReply>> ready_;
  int requests_ = 0;
  std::string lastUrl_;
};
