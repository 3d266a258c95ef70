#pragma once

#include "ui/forms/VarRec.h"

// The argument array of a window or dialog with its readers. A missing argument, or one of
// another kind, reads as the neutral value; no reader raises.
class TKvnArgs {
public:
    const TVarRecsArray& ArgsArray() const { return FArgsArray; }
    int ArgsCount() const { return int(FArgsArray.size()); }
    void SetArgs(const TVarRecsArray& args) { FArgsArray = args; }

    // The element, or an empty pointer element when the index is out of range.
    TVarRec GetArgs(int index) const;
    // A one-character text; empty for character 0 or a missing argument.
    QString ArgsAsChar(int index) const;
    QString ArgsAsString(int index) const;
    int ArgsAsInteger(int index) const;
    bool ArgsAsBoolean(int index) const;

protected:
    double ArgsAsFloatValue(int index) const;

    TVarRecsArray FArgsArray;
};
