#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/printer.h"

namespace kivo {

// Printed lines appended to a file in the home.
class FilePrinter : public Printer {
 public:
  FilePrinter(Files& files, std::string name) : files_(files), name_(std::move(name)) {}
  int PrintLine(std::string_view line) override;

 private:
  Files& files_;
  std::string name_;
};

// Printed lines piped to a command ("lp"), started at the first line.
class CommandPrinter : public Printer {
 public:
  explicit CommandPrinter(std::string command) : command_(std::move(command)) {}
  ~CommandPrinter() override;
  int PrintLine(std::string_view line) override;

 private:
  std::string command_;
  FILE* pipe_ = nullptr;
};

}  // namespace kivo
