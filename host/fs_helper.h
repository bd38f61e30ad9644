#pragma once

#include <chrono>
#include <string>

// File-system helpers: short-lived processes of ours that make the one file-system call
// that could hang (a network share that went away, a sleeping disk, a FUSE file system
// that stopped answering) and send its answer back. A thread of ours stuck in such a call
// waits where no signal reaches it and keeps the whole program alive, window closed or
// not; a helper stuck there is left behind alone, and ends when the call returns.
//
// The helpers are forked by a maker process forked at the very start, while the program
// has one thread: forking later, from a program with threads, would leave the child only
// what async-signal-safe calls may touch. The maker touches no file system itself, so it
// always answers at once, and it ends with the program.
namespace dk::fshelper {

enum class Question : char {
    Folder = 'L',    // the entries of a folder (frames::kFile, frames::kDirectory)
    Status = 'S',    // what lies at a path (frames::kStatus)
    Read = 'R',      // the bytes of a file named relative to the working directory
    Program = 'P',   // the files a tool name may lead to, in the order looked for, one
                     // frames::kProgram each as it is found: '1' or '0' (executable), the file
    DosBox = 'D',    // the DOSBox on PATH: '1' or '0' (the user's settings), its file;
                     // nothing for none (frames::kProgram)
    Wine32 = 'W',    // whether the Wine on PATH has a 32-bit part: '1' or '0'
    FileStart = 'B', // at most the first N bytes of a file, and its size; the question's
                     // path is N, a line feed, then the file (frames::kBytes, the size in
                     // decimal, a line feed, the bytes)
    ShortPath = 'N', // the short (8.3) form of a path (frames::kProgram, '1' and the form)
};

// Forks the maker. Called first thing in main(), before any thread starts; nothing on a
// host without fork (Windows), where ask() then finds no helper.
void startMaker();

// Asks a fresh helper: the descriptor (non-blocking, closed on exec) its answer comes on,
// frame by frame (helper_frames.h), closed by the helper once the answer is whole. Closing
// it drops the question. -1 when no helper can be had: the caller asks the system itself.
int ask(Question question, const std::string& path);

// Asks now what the program will ask later, so that the answer is there by then: the
// start's own questions, answered while the windowing library starts. takeAhead() gives
// the descriptor of an answer asked ahead for exactly that question, once; -1 when none.
void askAhead(Question question, const std::string& path);
int takeAhead(Question question, const std::string& path);

// Waits until the descriptor can be read, or the deadline passes, or stopWaiting() was
// called; true in the first case only.
bool waitReadable(int descriptor, std::chrono::steady_clock::time_point deadline);

// Ends every wait of waitReadable(), now and later: the program is ending, and a thread
// waiting for a helper that hangs must not keep it.
void stopWaiting();

// The process's own part of a status frame.
struct StatusAnswer
{
    bool exists = false;
    bool readable = false;
    bool directory = false;
    bool hidden = false;
    std::string problem;
};
std::string encodeStatus(const StatusAnswer& status);
StatusAnswer decodeStatus(const std::string& data);

} // namespace dk::fshelper
