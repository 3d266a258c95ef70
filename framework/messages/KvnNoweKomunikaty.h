#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Who asks for the system messages: the program, the user, the user's group and the chosen
// organisational unit. Empty or 0 parts match only the messages addressed to everybody.
struct TKvnAdresatKomunikatow {
    QString Program;
    int Osoba = 0;
    QString Grupa;
    int Zaklad = 0;
};

// The program identifier the messages are addressed to: upper-cased, with the programs outside
// the four that share the code mapped onto the ones they stand for.
QString ProgramKomunikatow(const QString& programId);

// The lines of a WHERE clause on Komunikaty K that pick the messages addressed to the addressee,
// each ending in AND, and their parameter values in order.
QStringList WarunkiAdresataKomunikatow();
QVariantList ParametryAdresataKomunikatow(const TKvnAdresatKomunikatow& adresat);

// The addressee of the current program object (its program, user, group and unit).
TKvnAdresatKomunikatow BiezacyAdresatKomunikatow();

// The number of messages the addressee has not read yet: addressed to it, valid at the given
// time, created within the last 7 days, not closed by a first reader and not read by the user.
// Runs on the main thread, on the global session module's connection.
int IloscNowychKomunikatow(const TKvnAdresatKomunikatow& adresat, const QDateTime& teraz);
// The same for the current program object at the clock's time.
int IloscNowychKomunikatow();
