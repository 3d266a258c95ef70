#include "reports/documents/dDokumentyUnit.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "platform/data/KvnDataSet.h"

#include <QFileInfo>
#include <array>

const QString kOpisPortaluPacjenta = QStringLiteral("Portal pacjenta - aplikacja mobilna");

namespace {

struct Zawartosc {
    const char* rodzaj;
    const char* rozszerzenie;
    std::array<const char*, 2> rozpoznawane;
    const char* opis;
};

// Kind 'B' also takes every extension no kind recognises; 'M' as a stored file is an MPEG video,
// while a text document of kind 'M' is described as "Memo" as well.
const Zawartosc kZawartosci[] = {
    {"R", ".rtf", {".RTF", nullptr}, "Rtf"},        {"W", ".doc", {".DOC", ".DOCX"}, "Word"},
    {"O", ".odt", {".ODT", nullptr}, "OpenOffice"}, {"E", ".xls", {".XLS", ".XLSX"}, "Excel"},
    {"P", ".pdf", {".PDF", nullptr}, "Pdf"},        {"G", ".jpg", {".JPG", ".JPEG"}, "Jpg"},
    {"B", ".bmp", {".BMP", nullptr}, "Bmp"},        {"0", ".gif", {".GIF", nullptr}, "gif"},
    {"1", ".png", {".PNG", nullptr}, "png"},        {"2", ".jpg", {nullptr, nullptr}, "jpg"},
    {"3", ".jpeg", {nullptr, nullptr}, "jpeg"},     {"4", ".bmp", {nullptr, nullptr}, "Bmp"},
    {"5", ".tif", {".TIF", nullptr}, "tif"},        {"6", ".tiff", {".TIFF", nullptr}, "tiff"},
    {"7", ".emf", {".EMF", nullptr}, "emf"},        {"8", ".wmf", {".WMF", nullptr}, "wmf"},
    {"D", ".dcm", {".DCM", nullptr}, ""},           {"A", ".avi", {".AVI", nullptr}, ""},
    {"V", ".wmv", {".WMV", nullptr}, ""},           {"M", ".mpg", {".MPG", nullptr}, "Memo"},
    {"N", ".mpeg", {".MPEG", nullptr}, ""},
};

const Zawartosc* Szukaj(const QString& zawartosc) {
    for (const Zawartosc& z : kZawartosci)
        if (zawartosc == QLatin1String(z.rodzaj))
            return &z;
    return nullptr;
}

void Pole(KvnDataSet& d, const char* name, int size) {
    d.AddField(QString::fromLatin1(name), KvnFieldType::String, size, KvnFieldKind::Calculated);
}

QString T(KvnDataSet& d, const char* name) {
    return PoleZbioru(d, name).AsString().trimmed();
}

void Ustaw(KvnDataSet& d, const char* name, const QString& value) {
    KvnField& field = PoleZbioru(d, name);
    field.SetAsString(value.left(field.Size() > 0 ? field.Size() : value.size()));
}

QString NazwaZakladu(TKvnSqlQuery& q, int zaklad) {
    return CzytajZaklad(q, zaklad) && !q.IsEmpty() ? TekstPola(q, QStringLiteral("NAZWA")) : QString();
}

QString NazwaOsoby(TKvnSqlQuery& q, int osoba) {
    return CzytajOsobe(q, osoba) && !q.IsEmpty() ? NazwiskoImie(q) : QString();
}

QString TypTeczek(KvnDataSet& d) {
    auto* client = qobject_cast<TKvnClientDataSet*>(&d);
    return client ? client->KvnDataSetCustomState().ReadAsString(QStringLiteral("STAN"),
                                                                 QStringLiteral("TYPTECZEK"))
                  : QString();
}

void OpiszDotyczy(KvnDataSet& d, TKvnSqlQuery& q) {
    const int dotyczy = PoleZbioru(d, "DOTYCZY").AsInteger();
    const QString typ = T(d, "TYPDOTYCZY");
    Ustaw(d, "OpisDotyczy",
          dotyczy > 0 && !typ.isEmpty() ? OpisObiektuZapytaniem(q, typ, dotyczy) : QString());
}

} // namespace

void DodajPolaTeczek(KvnDataSet& d) {
    Pole(d, "OpisDotyczy", 120);
    Pole(d, "OpisZakladu", 80);
    Pole(d, "OpisOsoby", 60);
}

void DodajPolaDokumentow(KvnDataSet& d) {
    Pole(d, "OpisZakladu", 80);
    Pole(d, "OpisOsoby", 60);
    Pole(d, "OpisZawartosci", 15);
    Pole(d, "OpisRodzaju", 100);
    Pole(d, "OpisSkad", 20);
}

void DodajPolaWykazuDokumentow(KvnDataSet& d) {
    DodajPolaDokumentow(d);
    Pole(d, "OpisDotyczy", 120);
}

void Teczki_dokumentowOblicz(KvnDataSet& d) {
    auto q = NewQuery();
    OpiszDotyczy(d, *q);
    Ustaw(d, "OpisZakladu", NazwaZakladu(*q, PoleZbioru(d, "ZAKLAD").AsInteger()));
    Ustaw(d, "OpisOsoby", NazwaOsoby(*q, PoleZbioru(d, "OSOBA").AsInteger()));
}

void Dokumenty_teczkiOblicz(KvnDataSet& d) {
    auto q = NewQuery();
    Ustaw(d, "OpisZakladu",
          PoleZbioru(d, "UTWORZYL").AsInteger() < 0 ? kOpisPortaluPacjenta
                                                    : NazwaZakladu(*q, PoleZbioru(d, "ZAKLAD").AsInteger()));
    Ustaw(d, "OpisOsoby", NazwaOsoby(*q, PoleZbioru(d, "OSOBA").AsInteger()));
    Ustaw(d, "OpisZawartosci", OpisZawartosciDokumentu(T(d, "ZAWARTOSC")));
    Ustaw(d, "OpisSkad", OpisSkadDokumentu(T(d, "SKAD")));
    QString rodzaj;
    const QString podrodzaj = T(d, "PODRODZAJ");
    if (T(d, "RODZAJ") == QLatin1String("INN") && !podrodzaj.isEmpty()) {
        const QString typ = TypTeczek(d);
        const QString sekcja = typ == QLatin1String("M")   ? QStringLiteral("RodzajeDokumentowMedycznych")
                               : typ == QLatin1String("S") ? QStringLiteral("TypyDokumentowCzlonkowskich")
                                                           : QString();
        if (!sekcja.isEmpty())
            rodzaj = PodmiotParams(0).ReadAsString(sekcja, podrodzaj);
    }
    Ustaw(d, "OpisRodzaju", rodzaj);
}

void WykazDokumentowTeczekOblicz(KvnDataSet& d) {
    Dokumenty_teczkiOblicz(d);
    auto q = NewQuery();
    OpiszDotyczy(d, *q);
}

QString RozszerzenieZawartosci(const QString& zawartosc) {
    const Zawartosc* z = Szukaj(zawartosc);
    return z ? QString::fromLatin1(z->rozszerzenie) : QString();
}

QString ZawartoscRozszerzenia(const QString& plik) {
    const QString suffix = QFileInfo(plik).suffix().toUpper();
    if (!suffix.isEmpty()) {
        const QString rozszerzenie = u'.' + suffix;
        for (const Zawartosc& z : kZawartosci)
            for (const char* r : z.rozpoznawane)
                if (r && rozszerzenie == QLatin1String(r))
                    return QString::fromLatin1(z.rodzaj);
    }
    return QStringLiteral("B");
}

QString OpisZawartosciDokumentu(const QString& zawartosc) {
    const Zawartosc* z = Szukaj(zawartosc);
    return z ? QString::fromLatin1(z->opis) : QString();
}

QString OpisSkadDokumentu(const QString& skad) {
    if (skad == QLatin1String("R"))
        return QStringLiteral("Ręcznie");
    if (skad == QLatin1String("S"))
        return QStringLiteral("Skanowanie");
    if (skad == QLatin1String("W"))
        return QStringLiteral("Wydruk");
    if (skad == QLatin1String("P"))
        return QStringLiteral("Z pliku");
    return {};
}
