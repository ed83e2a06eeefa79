#pragma once
// How a game shows its own values in a state dump: it names each value and
// its kind, and the backend writing the dump decides the form.

#include <string>
#include <vector>

namespace meadow {

class StateWriter {
public:
    virtual ~StateWriter() = default;

    virtual void Int(std::string name, long long value) = 0;
    virtual void Float(std::string name, double value) = 0;
    virtual void Bool(std::string name, bool value) = 0;
    virtual void Text(std::string name, std::string value) = 0;
    virtual void Flags(std::string name, const std::vector<bool>& values) = 0;
};

}  // namespace meadow
