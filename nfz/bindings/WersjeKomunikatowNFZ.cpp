#include "nfz/bindings/WersjeKomunikatowNFZ.h"

#include <QRegularExpression>

namespace WersjeKomunikatowNFZ {

QString WersjaRachunkuRef(int ARokRozliczenia) {
    return ARokRozliczenia < 2013 ? QStringLiteral("2.2") : QStringLiteral("2.3");
}

QString WersjaFaktury(const QDate& ADzien) {
    return ADzien < QDate(2014, 10, 1) ? QStringLiteral("2.0") : QStringLiteral("2.1");
}

QString NamespaceFaktury(const QString& ADomenaNFZ, const QDate& ADzien) {
    return ADomenaNFZ + QStringLiteral("/xml/swd-platnik/e-dok-rozlicz/fakt/v") + WersjaFaktury(ADzien);
}

QString WykonczTekstFaktury(QString ATekst) {
    ATekst.remove(QStringLiteral("xmlns=\"\" "));
    ATekst.remove(QStringLiteral(" xmlns=\"\""));
    ATekst.remove(QStringLiteral("xmlns=\"\""));
    static const QRegularExpression declaration(QStringLiteral("^<\\?xml version=\"1.0\"(?! encoding)"));
    ATekst.replace(declaration, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\""));
    return ATekst;
}

} // namespace WersjeKomunikatowNFZ
