#include "station/console_orders.h"

#include <string>

#include "decode/message_entry.h"
#include "station/console_hook.h"
#include "station/web_snapshot.h"
#include "text/text.h"

namespace kivo {

namespace {

ConsoleQueue::Reply Json(int status, std::string body) {
  return ConsoleQueue::Reply{status, "application/json", std::move(body)};
}

}  // namespace

ConsoleQueue::Reply CarryOutOrder(State& st, Platform& p, std::string_view order) {
  if (std::string_view call; ReadHookOrder(order, call)) {
    if (!HookStation(st, p, call))
      return Json(404, "{\"refused\":" + JsonString("no station " + std::string(call)) + "}\n");
    return Json(200, "{\"hooked\":" + JsonString(text::UpperText(call)) + "}\n");
  }
  std::string_view to, text;
  if (!ReadMessageOrder(order, to, text)) return Json(400, "{\"refused\":\"no such order\"}\n");
  const MessageEntry e = QueueMessage(st, p, to, text);
  if (!e.done) {
    // A form filled wrongly, or a station that cannot take a line now.
    const int status = MessageRefusal(to, text).empty() ? 409 : 400;
    return Json(status, "{\"refused\":" + JsonString(e.reason) + "}\n");
  }
  if (e.line == 0) return Json(200, "{\"logged\":true}\n");
  return Json(
      200, "{\"line\":" + std::to_string(e.line) + ",\"number\":" + JsonString(e.number) + "}\n");
}

void CarryOutConsoleOrders(State& st, Platform& p) {
  if (p.console == nullptr || !p.console->OrdersWaiting()) return;
  while (const auto order = p.console->TakeOrder()) {
    // Its waiter is answered whatever happens, even when the error trap restarts the loop.
    struct Answer {
      ConsoleQueue& queue;
      uint64_t number;
      ConsoleQueue::Reply reply{500, "application/json", "{\"refused\":\"the station failed\"}\n"};
      ~Answer() { queue.AnswerQuestion(number, std::move(reply)); }
    } answer{*p.console, order->first};
    answer.reply = CarryOutOrder(st, p, order->second);
  }
}

}  // namespace kivo
