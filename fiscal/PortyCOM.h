#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class TKvnProgram;

// The fiscal printers' port choices, the list "PortyCOM" of the program's parameters, as
// "code=caption" lines: each port code "0" to "12" (COM1 to COM13) whose device, as the serial
// driver opens it ([FISKAL] COM1 .. COM13 of the settings file, else /dev/ttyS0 .. /dev/ttyS12), is
// one of the machine's serial ports (device path and description), then "ETH" (TCP/IP) and "USB",
// which the printer libraries reach by themselves. A port no code reaches is not offered: naming
// it under [FISKAL] gives it one.
QStringList PortyCOM(const std::vector<std::pair<QString, QString>>& APortyMaszyny);

// Lists this machine's ports in the program's built-in parameters, which every reload of the system
// data starts from, so that the choice survives the login. The ports are listed when the list is
// first needed (the first login at the latest), not at the start.
void UstawPortyCOM(TKvnProgram& AProgram);
