#include "clinic/dDeklaracjeNFZUnit.h"

#include "helpers/finfunc/FinFunc.h"

#include <cmath>

GrupaWiekowaDeklaracji GrupaWiekowa(const QDate& urodzenie, const QDate& stanNaDzien, const GraniceWieku& g) {
    GrupaWiekowaDeklaracji w;
    if (!stanNaDzien.isValid() || !urodzenie.isValid())
        return w;
    const double dni = double(urodzenie.daysTo(stanNaDzien));
    w.wiekLata = int(std::trunc(dni / 365.25));
    w.wiekMiesiace = int(std::trunc(dni / 30.4375)) + 1;
    const int Y = w.wiekLata;
    const int M = w.wiekMiesiace;
    const int A = g.wiek6, B = g.wiek18, C = g.wiek40, D = g.wiek65;
    const bool lata = g.lWiek6 == u"L";
    const bool miesiace = g.lWiek6 == u"M";
    const QString jednostkaA = lata ? QStringLiteral("lat") : QStringLiteral("m-cy");
    const QString lat = QStringLiteral("lat");
    QString odJedn, doJedn;
    auto gorna = [](int v) { return v <= 0 ? -100 : v; };
    if (A > 0 && ((lata && Y <= A) || (miesiace && M <= A))) {
        w = {w.wiekLata, w.wiekMiesiace, 0, A, QStringLiteral("1"), {}};
        doJedn = jednostkaA;
    } else if (A > 0 && ((lata && A < Y) || (miesiace && A < M)) && (B == 0 || B >= Y)) {
        w = {w.wiekLata, w.wiekMiesiace, A, gorna(B), QStringLiteral("2"), {}};
        odJedn = jednostkaA;
        doJedn = lat;
    } else if (B > 0 && B < Y && (C == 0 || C >= Y)) {
        w = {w.wiekLata, w.wiekMiesiace, B, gorna(C), QStringLiteral("3"), {}};
        odJedn = doJedn = lat;
    } else if (C > 0 && C < Y && (D == 0 || D >= Y)) {
        w = {w.wiekLata, w.wiekMiesiace, C, gorna(D), QStringLiteral("4"), {}};
        odJedn = doJedn = lat;
    } else if (D > 0 && D < Y) {
        w = {w.wiekLata, w.wiekMiesiace, D, -100, QStringLiteral("5"), {}};
        odJedn = lat;
    } else {
        w = {w.wiekLata, w.wiekMiesiace, 0, 0, QStringLiteral("6"), {}};
    }
    if (w.zakresOd > 0)
        w.opis = QStringLiteral("Od %1 %2").arg(w.zakresOd + 1).arg(odJedn);
    if (w.zakresDo > 0)
        w.opis += w.zakresOd > 0 ? QStringLiteral("     do %1 %2").arg(w.zakresDo).arg(doJedn)
                                 : QStringLiteral("Do %1 %2").arg(w.zakresDo).arg(doJedn);
    return w;
}

bool PoprawnyPeselDeklaracji(const QString& pesel, const QString& poswDrukuE, const QString& umowaUbezpInd) {
    if (SumaKontrolnaPesel(pesel.trimmed(), false))
        return true;
    if (!poswDrukuE.trimmed().isEmpty())
        return true;
    return !umowaUbezpInd.trimmed().isEmpty();
}

bool Noworodek(const QDate& urodzenie, const QDate& dzis) {
    return urodzenie.isValid() && urodzenie.daysTo(dzis) <= 180;
}
