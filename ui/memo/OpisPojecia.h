#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// One concept of a set of memo forms: a value of the record kept in its memo text under the
// concept's identifier. A concept shown by several forms of a set is one object.
class TOpisPojecia {
public:
    int klucz = 0;
    QString ident;
    QString nazwa;
    QString grupa;
    // The field of the memo-record dataset that edits the value, and its length.
    QString pole;
    int dlugosc = 0;
    QString TypWartosci;
    QString Format;
    QString Domyslne;
    QString JM;
    QString OpisJM;
    // Lines value=description.
    QStringList zakres;
    QStringList normy;
    QString SumowacDo;
    TOpisPojecia* SumaDoPojecia = nullptr;
    // Lines value=points.
    QStringList Punkty;
    bool WynikSumowania = false;

    // The type letter in upper case, or a null character.
    QChar Typ() const;
    // The description of a value in the range; empty when the value is not listed.
    QString OpisWartosci(const QString& AWartosc) const;
    // The points of a value; a value not listed counts 0.
    QString PunktyWartosci(const QString& AWartosc) const;

    // The field name: the identifier and the name made an identifier, cut to 30 characters.
    static QString NazwaPola(const QString& AIdent, const QString& ANazwa);
    // The length of the text field a type letter gets (0 for the other kinds).
    static int DlugoscPola(const QString& ATyp);
    // The value of the first line whose name equals the given one, letter case aside.
    static QString WartoscListy(const QStringList& ALista, const QString& ANazwa);
};
