#include "host/fs_helper.h"

// Windows has no fork: its file-system calls stay on the caller's thread, as before.
namespace dk::fshelper {

void startMaker() {}

int ask(Question /*question*/, const std::string& /*path*/)
{
    return -1;
}

void askAhead(Question /*question*/, const std::string& /*path*/) {}

int takeAhead(Question /*question*/, const std::string& /*path*/)
{
    return -1;
}

bool waitReadable(int /*descriptor*/, std::chrono::steady_clock::time_point /*deadline*/)
{
    return false;
}

void stopWaiting() {}

} // namespace dk::fshelper
