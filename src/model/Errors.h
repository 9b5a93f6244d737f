#pragma once
// Errors of the training model. Messages are Japanese because the window
// shows them to the user as they are.
#include <exception>
#include <stdexcept>
#include <string>

// A stream ended before every announced byte could be read, or a file could not be read.
struct EReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A file could not be written.
struct EWriteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A count or index that cannot be right (a negative count in a stream, a negative Len).
struct ERangeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// An index outside a list.
struct EListError : std::out_of_range {
    using std::out_of_range::out_of_range;
};
// A text holds a character that code page 932 cannot store.
struct ECodePageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Damaged compressed data.
struct EZlibError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A count or size beyond what the program ever makes or uses: the data is
// damaged (or made to exhaust memory), and it is refused before anything is
// allocated for it. The message names the limit.
struct ELimitError : ERangeError {
    using ERangeError::ERangeError;
};

// The message of a caught error; unknown for one that is not a std::exception.
inline std::string WhatOf(const std::exception_ptr& error, const std::string& unknown = {}) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return unknown;
    }
}
