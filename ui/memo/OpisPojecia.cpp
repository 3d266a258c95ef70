#include "ui/memo/OpisPojecia.h"

#include "framework/text/KvnFunc.h"

QChar TOpisPojecia::Typ() const {
    return TypWartosci.isEmpty() ? QChar() : TypWartosci.at(0).toUpper();
}

QString TOpisPojecia::OpisWartosci(const QString& AWartosc) const {
    return WartoscListy(zakres, AWartosc);
}

QString TOpisPojecia::PunktyWartosci(const QString& AWartosc) const {
    return WartoscListy(Punkty, AWartosc);
}

QString TOpisPojecia::NazwaPola(const QString& AIdent, const QString& ANazwa) {
    return ToIdentifier(AIdent + u'_' + ANazwa).left(30);
}

int TOpisPojecia::DlugoscPola(const QString& ATyp) {
    switch (ATyp.isEmpty() ? char16_t(0) : ATyp.at(0).toUpper().unicode()) {
    case u'I':
    case u'N':
    case u'D':
    case u'T':
    case u'B':
    case u'U':
    case u'V':
        return 0;
    case u'W':
        return 30;
    default:
        return 200;
    }
}

QString TOpisPojecia::WartoscListy(const QStringList& ALista, const QString& ANazwa) {
    if (ANazwa.isEmpty())
        return {};
    for (const QString& line : ALista) {
        if (!line.contains(u'='))
            continue;
        if (PairName(line).compare(ANazwa, Qt::CaseInsensitive) == 0)
            return PairValue(line);
    }
    return {};
}
