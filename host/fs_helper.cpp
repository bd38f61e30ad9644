#include "host/fs_helper.h"

namespace dk::fshelper {

std::string encodeStatus(const StatusAnswer& status)
{
    std::string data;
    for (bool flag : {status.exists, status.readable, status.directory, status.hidden})
        data.push_back(flag ? '1' : '0');
    return data + status.problem;
}

StatusAnswer decodeStatus(const std::string& data)
{
    StatusAnswer status;
    if (data.size() < 4)
        return status;
    status.exists = data[0] == '1';
    status.readable = data[1] == '1';
    status.directory = data[2] == '1';
    status.hidden = data[3] == '1';
    status.problem = data.substr(4);
    return status;
}

} // namespace dk::fshelper
