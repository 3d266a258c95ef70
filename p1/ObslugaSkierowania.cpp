#include "p1/ObslugaSkierowania.h"

namespace ObslugaSkierowania {

namespace {

const QString kWs = QStringLiteral("/p1/eskierowanie/ws/v20180509");
const QString kMt = QStringLiteral("/p1/eskierowanie/mt/v20180509");
const QString kWspolne = QStringLiteral("/p1/wspolne/mt/v20180509");
const QString kSufiks = QStringLiteral(".4.1");

QString Wielka(const QString& operacja) {
    return operacja.left(1).toUpper() + operacja.mid(1) + QStringLiteral("Request");
}

// <name><name xmlns=T><extension xmlns=C/><root xmlns=C/></name></name>: the outer one in no
// namespace, as the wrappers' children are unqualified.
void Numer(const TP1Wywolanie& w, XmlNode rodzic, const QString& nazwa, const QString& ext,
           const QString& root) {
    XmlNode wewnatrz = rodzic.AddElement(nazwa, {}).AddElement(
        nazwa == QStringLiteral("identyfikatorPlatnika") ? QStringLiteral("identyfikarPlatnika") : nazwa,
        w.Przestrzen(kMt));
    wewnatrz.AddElement(QStringLiteral("extension"), w.Przestrzen(kWspolne)).SetText(ext);
    wewnatrz.AddElement(QStringLiteral("root"), w.Przestrzen(kWspolne)).SetText(root);
}

void Tekst(const TP1Wywolanie& w, XmlNode rodzic, const QString& nazwa, const QString& tekst) {
    rodzic.AddElement(nazwa, {}).AddElement(nazwa, w.Przestrzen(kMt)).SetText(tekst);
}

// The root of a number of the provider's own referrals; a root that has it already keeps one.
QString ZSufiksem(const QString& root) {
    return root.endsWith(kSufiks) ? root : root + kSufiks;
}

QString Base64(const QByteArray& dokument) {
    return QString::fromLatin1(dokument.toBase64());
}

} // namespace

TP1Usluga Usluga() {
    return {QStringLiteral("/services/ObslugaSkierowaniaWS"), kWs, kMt};
}

void Tresc(const TP1Wywolanie& w, const QString& operacja, const Dane& d, XmlNode body) {
    const QString ws = w.Przestrzen(kWs);
    const QString nazwa = Wielka(operacja);
    if (operacja == QStringLiteral("zapisDokumentuSkierowania")) {
        XmlNode r = body.AddElement(QStringLiteral("v20:") + nazwa, ws);
        // The platform takes the task identifier as a child element ahead of the document.
        if (!d.IdZadania.isEmpty())
            r.AddElement(QStringLiteral("identyfikatorZadania"), {})
                .AddElement(QStringLiteral("idZadania"), {})
                .SetText(d.IdZadania);
        r.AddElement(QStringLiteral("dokumentSkierowania"), {})
            .AddElement(QStringLiteral("v202:tresc"), w.Przestrzen(kMt))
            .SetText(Base64(d.PodpisaneSkierowanie));
    } else if (operacja == QStringLiteral("odczytDanychDostepowychSkierowania") ||
               operacja == QStringLiteral("odczytDokumentuSkierowania")) {
        XmlNode r = body.AddElement(QStringLiteral("v20:") + nazwa, ws);
        XmlNode numer = r.AddElement(QStringLiteral("numerSkierowania"), {})
                            .AddElement(QStringLiteral("v202:numerSkierowania"), w.Przestrzen(kMt));
        numer.AddElement(QStringLiteral("extension"), w.Przestrzen(kWspolne)).SetText(d.NumerSkierowania);
        numer.AddElement(QStringLiteral("root"), w.Przestrzen(kWspolne)).SetText(ZSufiksem(d.PodmiotOid));
    } else if (operacja == QStringLiteral("zapisDokumentuAnulowaniaSkierowania")) {
        XmlNode r = body.AddElement(QStringLiteral("v20:") + nazwa, ws);
        r.AddElement(QStringLiteral("dokumentAnulowaniaSkierowania"), {})
            .AddElement(QStringLiteral("v202:tresc"), w.Przestrzen(kMt))
            .SetText(Base64(d.PodpisaneAnulowanie));
        Numer(w, r, QStringLiteral("numerSkierowania"), d.AnulowaneExt, d.AnulowaneRoot);
    } else if (operacja == QStringLiteral("odczytDokumentuSkierowaniaDoRealizacji")) {
        XmlNode r = body.AddElement(QStringLiteral("v20:") + nazwa, ws);
        // The access code identifies the referral alone; the key goes only without it.
        if (!d.Kod.isEmpty())
            Tekst(w, r, QStringLiteral("kodSkierowania"), d.Kod);
        else if (!d.Klucz.isEmpty())
            Tekst(w, r, QStringLiteral("kluczSkierowania"), d.Klucz);
    } else if (operacja == QStringLiteral("odmowaPrzyjeciaDoRealizacjiSkierowania") ||
               operacja == QStringLiteral("przyjecieDoRealizacjiSkierowania")) {
        XmlNode r = body.AddElement(nazwa, ws);
        Tekst(w, r, QStringLiteral("kluczSkierowania"), d.Klucz);
        Tekst(w, r, QStringLiteral("trescKomentarza"), d.Komentarz);
        if (operacja == QStringLiteral("przyjecieDoRealizacjiSkierowania"))
            r.AddElement(QStringLiteral("czyRealizacjaRefundowana"), {})
                .SetText(d.Refundacja ? QStringLiteral("true") : QStringLiteral("false"));
    } else if (operacja == QStringLiteral("przekazanieInformacjiOBrakachDokumentacjiSkierowania") ||
               operacja == QStringLiteral("rezygnacjaZRealizacjiSkierowania") ||
               operacja == QStringLiteral("zakonczenieRealizacjiSkierowania")) {
        XmlNode r = body.AddElement(nazwa, ws);
        Numer(w, r, QStringLiteral("numerSkierowania"), d.RealizacjaExt, ZSufiksem(d.RealizacjaRoot));
        Tekst(w, r, QStringLiteral("trescKomentarza"), d.Komentarz);
        if (operacja == QStringLiteral("zakonczenieRealizacjiSkierowania") && !d.PlatnikRoot.isEmpty() &&
            !d.PlatnikExt.isEmpty())
            Numer(w, r, QStringLiteral("identyfikatorPlatnika"), d.PlatnikExt, d.PlatnikRoot);
    }
}

} // namespace ObslugaSkierowania
