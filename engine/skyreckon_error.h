/*
 * An exception that holds a Kind and a message. Each static factory fixes one kind, and what()
 * hands the message's characters to generic std::exception handlers.
 */
#pragma once
// The one error type of the engine: a case and a fixed English message.

#include <exception>
#include <string>

namespace Skyreckon {

class SkyreckonError : public std::exception {
 public:
  enum class Kind {
    illegalArgumentError,
    dateManipulationError,
    arithmeticError,
    nilValueInCollection,
    unexpectedNilValue
  };

  // The message is taken by value and moved in, so a temporary string is not copied.
  SkyreckonError(Kind kind, std::string message) : kind_(kind), message_(std::move(message)) {}

  static SkyreckonError illegalArgumentError(std::string message) {
    return {Kind::illegalArgumentError, std::move(message)};
  }
  static SkyreckonError dateManipulationError(std::string message) {
    return {Kind::dateManipulationError, std::move(message)};
  }
  static SkyreckonError arithmeticError(std::string message) { return {Kind::arithmeticError, std::move(message)}; }
  static SkyreckonError nilValueInCollection(std::string message) {
    return {Kind::nilValueInCollection, std::move(message)};
  }
  static SkyreckonError unexpectedNilValue(std::string message) {
    return {Kind::unexpectedNilValue, std::move(message)};
  }

  Kind kind() const noexcept { return kind_; }
  const std::string& message() const noexcept { return message_; }
  // The pointer belongs to message_, so it stays valid only as long as this error object lives.
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  Kind kind_;
  std::string message_;
};

}  // namespace Skyreckon
