#pragma once

#include "host/fs_helper.h"

#include <string>

namespace dk::fshelper {

// What a helper does with its question: the file-system calls and the frames of their
// answer, written to `answer` as they come.
void answerQuestion(int answer, Question question, const std::string& path);

} // namespace dk::fshelper
