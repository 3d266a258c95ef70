#include "sickleave/dZUS_2020.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncDates.h"
#include "framework/text/KvnFuncPolish.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/os/KvnClock.h"
#include "sickleave/KeduAzla.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace {

const QString kKedu = QStringLiteral("KEDU");
const QString kNamespaceKedZla = QStringLiteral("http://www.zus.pl/2015/KED_ZLA_1");
const QString kNamespaceDs = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");
const QString kNamespaceXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

QString Data(const QDateTime& value) {
    return value.date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString Dzisiaj() {
    return Data(KvnClock::Instance().Now());
}

bool JestData(const QDateTime& value) {
    return value.isValid() && value.date() > KvnDays::Epoch();
}

// A postal code as the documents take it: the first "-" dropped, then trimmed; valid only with
// exactly 5 characters.
QString KodPocztowy(const QString& text) {
    QString kod = text;
    const qsizetype kreska = kod.indexOf(QLatin1Char('-'));
    if (kreska >= 0) {
        kod.remove(kreska, 1);
    }
    return kod.trimmed();
}

bool PoprawnyKod(const QString& kod) {
    return kod.size() == 5;
}

const KvnDataSet& Zbior(const KvnDataSet* dataset, const char* name) {
    if (dataset == nullptr) {
        throw EKvnError(QStringLiteral("Nie wskazano danych zwolnienia: %1").arg(QLatin1String(name)));
    }
    return *dataset;
}

struct AdresPocztowy {
    QString kod;
    QString miejscowosc;
    QString ulica;
    QString dom;
    QString lokal;
};

// The insured person's row: the borrowed patient dataset, whose texts its client dataset has
// translated already, or the row of another patient read here, whose texts are translated here.
struct Ubezpieczony {
    QString pesel;
    QString imie;
    QString nazwisko;
    QString typDowodu;
    QString dowod;
    QDateTime dataUrodzenia;
    AdresPocztowy zamieszkania;
    AdresPocztowy glowny;
};

template <class Row> AdresPocztowy CzytajAdres(const Row& row, const QString& prefix, bool tlumacz) {
    const auto tekst = [&](const char* field) {
        const QString value = row.FieldByName(prefix + QLatin1String(field)).AsString();
        return tlumacz ? TranslatePolish(value, false) : value;
    };
    return {KodPocztowy(tekst("KodPocztowy")), tekst("Miejscowosc").trimmed(), tekst("Ulica").trimmed(),
            tekst("Dom"), tekst("Lokal")};
}

template <class Row> Ubezpieczony CzytajUbezpieczonego(const Row& row, bool tlumacz) {
    const auto tekst = [&](const char* field) {
        const QString value = row.FieldByName(QLatin1String(field)).AsString();
        return tlumacz ? TranslatePolish(value, false) : value;
    };
    return {tekst("Pesel").trimmed(),
            tekst("Imie"),
            tekst("Nazwisko"),
            tekst("TypDowodu").trimmed(),
            tekst("Dowod").trimmed(),
            row.FieldByName(QStringLiteral("DataUrodzenia")).AsDateTime(),
            CzytajAdres(row, QStringLiteral("Msz"), tlumacz),
            CzytajAdres(row, QStringLiteral("Adr"), tlumacz)};
}

// The issuing facility: the firm owning the user's unit, else the default firm of the entity.
struct Placowka {
    QString nazwa;
    QString kod;
    QString miejscowosc;
    QString ulica;
    QString dom;
    QString lokal;
    QString nip;
};

Placowka CzytajPlacowke() {
    TKvnProgram* program = TKvnProgram::Current();
    int firma = program != nullptr ? program->OrgUnitOwner() : 0;
    if (firma == 0) {
        const int podmiot = program != nullptr ? program->PodmiotFinansowy() : 0;
        firma = PodmiotVariables(podmiot).ReadAsInteger(QStringLiteral("Firma"), QStringLiteral("Klucz"), 0);
    }
    const std::unique_ptr<TKvnSqlQuery> query = NewQuery();
    if (!CzytajFirme(*query, firma)) {
        return {};
    }
    const auto tekst = [&](const char* field) {
        return TranslatePolish(query->FieldByName(QLatin1String(field)).AsString(), false);
    };
    return {tekst("Nazwa").trimmed(),
            KodPocztowy(tekst("AdrKodPocztowy")),
            tekst("AdrMiejscowosc").trimmed(),
            tekst("AdrUlica").trimmed(),
            tekst("AdrDom"),
            tekst("AdrLokal"),
            tekst("Nip")};
}

// Older versions stored the documents in the Windows code page under a UTF-8 declaration; the
// bytes of a text that is not valid UTF-8 are taken as code page 1250, and a declaration naming
// another encoding is brought to what the bytes are from here on.
QByteArray TekstUtf8(const QByteArray& dok) {
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString tekst = utf8.decode(dok);
    const QString zrodlo = utf8.hasError() ? FromAnsi(dok) : tekst;
    static const QRegularExpression deklaracja(
        QStringLiteral(R"(^(\s*<\?xml[^>]*?\sencoding\s*=\s*)(["'])([^"']*)\2)"));
    const QRegularExpressionMatch kodowanie = deklaracja.match(zrodlo);
    const bool deklarowaneUtf8 =
        !kodowanie.hasMatch() ||
        kodowanie.captured(3).compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0;
    if (!utf8.hasError() && deklarowaneUtf8) {
        return dok;
    }
    QString wynik = zrodlo;
    if (!deklarowaneUtf8) {
        wynik.replace(kodowanie.capturedStart(3), kodowanie.capturedLength(3), QStringLiteral("UTF-8"));
    }
    return wynik.toUtf8();
}

// The header both documents share: the declaration comes with the writer, the root's namespace
// with its creation.
void Naglowek(XmlBoundNode& root) {
    root.SetAttribute(QStringLiteral("wersja_schematu"), QStringLiteral("1"));
    XmlBoundNode program = root.AddChild(QStringLiteral("naglowek.KEDU")).AddChild(QStringLiteral("program"));
    program.AddChild(QStringLiteral("producent")).SetNodeText(QStringLiteral("VORN Sp. z o. o."));
    program.AddChild(QStringLiteral("symbol")).SetNodeText(QStringLiteral("eZLA"));
    program.AddChild(QStringLiteral("wersja")).SetNodeText(QStringLiteral("1.0"));
}

// The physician: section VII of the certificate, section I of the cancellation.
template <class Sekcja> void Lekarz(Sekcja sekcja, const KvnDataSet& zwolnienie) {
    sekcja.p1().Set(TekstSurowy(zwolnienie, "LekSymbol"));
    sekcja.p2().Set(TekstSurowy(zwolnienie, "LekImie").left(22));
    sekcja.p3().Set(TekstSurowy(zwolnienie, "LekNazwisko").left(31));
}

} // namespace

QByteArray TdmZUS_2020::UtworzZLA(bool AOryg, const QString& AIdent, const QDateTime& AOdDnia,
                                  const QDateTime& ADoDnia, double ASzpital, const QDateTime& ASzpitalOd,
                                  const QDateTime& ASzpitalDo, const QString& ASeria, const QString& ANumer,
                                  bool PlatnikZeZwolnienia, const QString& AOrygSeria,
                                  const QString& AOrygNumer) {
    const KvnDataSet& pacjent = Zbior(Pacjent, "Pacjent");
    const KvnDataSet& zwolnienie = Zbior(Zwolnienie, "Zwolnienie");
    const KvnDataSet& platnik = Zbior(Platnicy, "Platnicy");
    const KvnDataSet& wysylka = Zbior(Wysylka, "Wysylka");

    bool liczba = false;
    int krewny = TekstSurowy(zwolnienie, "KREWNY").trimmed().toInt(&liczba);
    if (!liczba) {
        krewny = 0;
    }
    const int dlaKogo = zwolnienie.FieldByName(QStringLiteral("DLAKOGO")).AsInteger();
    if (krewny > 0 && pacjent.FieldByName(QStringLiteral("KLUCZ")).AsInteger() == dlaKogo) {
        throw EKvnError(QStringLiteral("W zwolnieniu nie podano opiekuna/ubezpieczyciela"));
    }

    Ubezpieczony ub;
    if (krewny < 1) {
        ub = CzytajUbezpieczonego(pacjent, false);
    } else {
        const std::unique_ptr<TKvnSqlQuery> query = NewQuery();
        if (CzytajPacjenta(*query, dlaKogo)) {
            ub = CzytajUbezpieczonego(*query, true);
        }
    }
    if (ub.pesel.isEmpty() &&
        (ub.typDowodu != QLatin1String("2") || ub.dowod.isEmpty() || !JestData(ub.dataUrodzenia))) {
        throw EKvnError(
            QStringLiteral("Brak danych identyfikacyjnych pacjenta/opiekuna : Pesel/paszport lub daty "
                           "urodzenia przy paszporcie"));
    }
    const AdresPocztowy& adres = PoprawnyKod(ub.zamieszkania.kod) && !ub.zamieszkania.miejscowosc.isEmpty()
                                     ? ub.zamieszkania
                                     : ub.glowny;
    if (!PoprawnyKod(adres.kod) || adres.miejscowosc.isEmpty()) {
        throw EKvnError(QStringLiteral("Brak kodu pocztowego / miejscowości"));
    }
    const Placowka placowka = CzytajPlacowke();

    ZLA = XmlDocument();
    XmlBoundNode root = GetDocBinding(ZLA, kKedu, KeduZla::TXMLDokumentTyp, kNamespaceKedZla);
    XmlNode(root.Node()).DeclareNamespace(QStringLiteral("ds"), kNamespaceDs);
    XmlNode(root.Node()).DeclareNamespace(QStringLiteral("xsi"), kNamespaceXsi);
    Naglowek(root);
    KeduZla::IXMLTrescDokumentuTyp tresc = KeduZla::IXMLDokumentTyp(root).ZUSZLA();
    tresc.SetAttribute(QStringLiteral("id_dokumentu"), AIdent);

    KeduZla::IXMLT_DDZLA_kedu I = tresc.I();
    KeduZla::IXMLT_NZla_kedu numer = I.p1();
    if (!ASeria.trimmed().isEmpty() && !ANumer.trimmed().isEmpty()) {
        numer.p1().Set(ASeria.trimmed());
        numer.p2().Set(ANumer.trimmed());
    } else {
        numer.AddChild(QStringLiteral("p1")).SetAttribute(QStringLiteral("xsi:nil"), QStringLiteral("true"));
        numer.AddChild(QStringLiteral("p2")).SetAttribute(QStringLiteral("xsi:nil"), QStringLiteral("true"));
    }
    I.p2().Set(AOryg ? QStringLiteral("ORYGINAŁ") : QStringLiteral("KOPIA"));

    KeduZla::IXMLT_DIUZLA_kedu II = tresc.II();
    if (!ub.pesel.isEmpty()) {
        II.p1().Set(ub.pesel);
    }
    II.p2().Set(ub.imie);
    II.p3().Set(ub.nazwisko);
    II.p4().Set(TekstSurowy(zwolnienie, "UBEZPIECZONY"));
    if (ub.pesel.isEmpty()) {
        II.p5().Set(ub.dowod);
        II.p6().Set(Data(ub.dataUrodzenia));
    }

    KeduZla::IXMLT_DAUZLA_kedu III = tresc.III();
    III.p1().Set(adres.kod);
    III.p2().Set(adres.miejscowosc.left(26));
    III.p3().Set(adres.ulica.left(30));
    III.p4().Set(adres.dom.left(7));
    III.p5().Set(adres.lokal.left(7));

    KeduZla::IXMLT_DONDPZLA_kedu IV = tresc.IV();
    IV.p1().p1().Set(Data(AOdDnia));
    IV.p1().p2().Set(Data(ADoDnia));
    if (JestData(ASzpitalOd)) {
        IV.p2().p1().Set(Data(ASzpitalOd));
        IV.p2().p2().Set(Data(ASzpitalDo));
    }
    IV.p3().Set(TekstSurowy(zwolnienie, "WSKAZANIA"));
    using Element = KeduZla::IXMLT_DONDPZLA_kedu;
    const struct {
        const char* pole;
        XmlBoundText (Element::*element)() const;
    } kody[] = {
        {"KOD1", &Element::p4}, {"KOD2", &Element::p5}, {"KOD3", &Element::p6}, {"KOD4", &Element::p7}};
    for (const auto& kod : kody) {
        const QString wartosc = TekstSurowy(zwolnienie, kod.pole).trimmed();
        if (!wartosc.isEmpty()) {
            (IV.*kod.element)().Set(wartosc);
        }
    }
    // The payer's copy never carries the disease code.
    const QString choroba = TekstSurowy(zwolnienie, "CHOROBA").trimmed();
    if (AOryg && choroba.size() > 1) {
        IV.p8().Set(choroba);
    }
    if (krewny > 0) {
        IV.p9().p1().Set(QString::number(krewny));
        IV.p9().p2().Set(Data(pacjent.FieldByName(QStringLiteral("DataUrodzenia")).AsDateTime()));
    }

    KeduZla::IXMLT_DPZLA_kedu V = tresc.V();
    // The payer written on the certificate needs no payer row (an erroneous paper certificate has
    // none yet).
    const QString nip = PlatnikZeZwolnienia ? QString() : TekstSurowy(platnik, "NIP").trimmed();
    const QString pesel = PlatnikZeZwolnienia ? QString() : TekstSurowy(platnik, "PESEL").trimmed();
    if (PlatnikZeZwolnienia) {
        V.p1().Set(QStringLiteral("1"));
        V.p2().Set(BezKresekISpacji(TekstSurowy(zwolnienie, "PLT_NIP")));
    } else if (!nip.isEmpty()) {
        V.p1().Set(QStringLiteral("1"));
        V.p2().Set(nip);
    } else if (!pesel.isEmpty()) {
        V.p1().Set(QStringLiteral("2"));
        V.p2().Set(pesel);
    } else {
        V.p1().Set(QStringLiteral("3"));
        V.p2().Set(TekstSurowy(platnik, "PASZPORT").trimmed());
    }

    KeduZla::IXMLT_PWDZLA_kedu VI = tresc.VI();
    VI.p1().Set(placowka.nazwa.left(31));
    if (PoprawnyKod(placowka.kod)) {
        VI.p2().Set(placowka.kod);
    }
    VI.p3().Set(placowka.miejscowosc.left(26));
    VI.p4().Set(placowka.ulica.left(30));
    VI.p5().Set(placowka.dom.left(7));
    VI.p6().Set(placowka.lokal.left(7));

    Lekarz(tresc.VII(), zwolnienie);

    KeduZla::IXMLT_DIZLA_kedu VIII = tresc.VIII();
    // Without a dispatch yet the document is issued now.
    const QDateTime wystawiono = MaWiersz(wysylka)
                                     ? wysylka.FieldByName(QStringLiteral("WYSTAWIONO")).AsDateTime()
                                     : KvnClock::Instance().Now();
    VIII.p1().Set(Data(zwolnienie.FieldByName(QStringLiteral("DATA")).AsDateTime()));
    VIII.p2().Set(TekstSurowy(zwolnienie, "TRYB") == QLatin1String("A") ? Data(wystawiono) : Dzisiaj());
    // A certificate issued more than three days after its first day carries the justification.
    const QString uzasadnienie = TekstSurowy(zwolnienie, "UZASADNIENIE");
    if (AOdDnia.addSecs(72 * 3600).date() < wystawiono.date() &&
        !QString(uzasadnienie)
             .replace(QRegularExpression(QStringLiteral("[\r\n]+")), QStringLiteral(" "))
             .trimmed()
             .isEmpty()) {
        VIII.p3().Set(uzasadnienie.left(3000));
    }
    if (!AOrygSeria.isEmpty() && !AOrygNumer.isEmpty()) {
        VIII.p4().p1().Set(AOrygSeria);
        VIII.p4().p2().Set(AOrygNumer);
    }
    VIII.p6().Set(ASzpital > 0);
    VIII.p7().Set(TekstSurowy(platnik, "POWIADAMIANIE") != QLatin1String("T"));
    VIII.p8().Set(BezKresekISpacji(placowka.nip));

    // One element per line, as ZUS shows the documents.
    return ZLA.ToUtf8().replace("><", ">\r\n<");
}

QByteArray TdmZUS_2020::UtworzAZLA(const QString& AIdent, const QString& ASeria, const QString& ANumer) {
    const KvnDataSet& zwolnienie = Zbior(Zwolnienie, "Zwolnienie");
    AZLA = XmlDocument();
    XmlBoundNode root = GetDocBinding(AZLA, kKedu, KeduAzla::TXMLDokumentTyp, kNamespaceKedZla);
    XmlNode(root.Node()).DeclareNamespace(QStringLiteral("xsi"), kNamespaceXsi);
    root.SetAttribute(QStringLiteral("xsi:schemaLocation"),
                      kNamespaceKedZla + QStringLiteral(" ked_zla_1.xsd"));
    Naglowek(root);
    KeduAzla::IXMLTrescDokumentuTyp tresc = KeduAzla::IXMLDokumentTyp(root).ZUSAZLA();
    tresc.SetAttribute(QStringLiteral("id_dokumentu"), AIdent);

    Lekarz(tresc.I(), zwolnienie);

    KeduAzla::IXMLT_DAZLA_kedu II = tresc.II();
    II.p1().p1().Set(ASeria);
    II.p1().p2().Set(ANumer);
    II.p2().p1().Set(TekstSurowy(zwolnienie, "KODANULOWANIA"));
    II.p2().p2().Set(TekstSurowy(zwolnienie, "PRZYCZYNAANULOWANIA"));
    II.p3().Set(Dzisiaj());
    return AZLA.ToUtf8();
}

KeduZla::IXMLTrescDokumentuTyp TdmZUS_2020::WczytajZLA(const QByteArray& ADok) {
    ZLA = XmlDocument::Parse(TekstUtf8(ADok));
    return KeduZla::IXMLDokumentTyp(GetDocBinding(ZLA, kKedu, KeduZla::TXMLDokumentTyp)).ZUSZLA();
}

QByteArray TdmZUS_2020::ZapiszZLA() const {
    return ZLA.ToUtf8();
}

QByteArray TdmZUS_2020::NumeryZLA(const QByteArray& ADok, const QString& ASeria, const QString& ANumer) {
    KeduZla::IXMLT_NZla_kedu numer = WczytajZLA(ADok).I().p1();
    numer.p1().Set(ASeria);
    numer.p2().Set(ANumer);
    for (XmlNode element :
         ZLA.XPathNodes(QStringLiteral("//*[@xsi:nil = 'true']"), {{QStringLiteral("xsi"), kNamespaceXsi}})) {
        element.RemoveAttribute(QStringLiteral("nil"), kNamespaceXsi);
    }
    return ZapiszZLA();
}

QByteArray TdmZUS_2020::NumeryZLA(const QByteArray& ADok, const QString& ASeriaNumer, QString& ASeria,
                                  QString& ANumer) {
    ASeria = ASeriaNumer.left(2).trimmed();
    ANumer = ASeriaNumer.mid(2, 10).trimmed();
    // The text stays as stored but for the two elements; what ZUS sent is text, not markup.
    QByteArray dok = TekstUtf8(ADok);
    const auto wstaw = [&dok](const QByteArray& nil, const QByteArray& tag, const QString& value) {
        const qsizetype at = dok.indexOf(nil);
        if (at >= 0) {
            dok.replace(at, nil.size(), "<" + tag + ">" + value.toHtmlEscaped().toUtf8() + "</" + tag + ">");
        }
    };
    wstaw("<p1 xsi:nil=\"true\"/>", "p1", ASeria);
    wstaw("<p2 xsi:nil=\"true\"/>", "p2", ANumer);
    return dok;
}

QByteArray TdmZUS_2020::IdentyfikatorZLA(const QByteArray& ADok, const QString& AIdent) {
    WczytajZLA(ADok).SetAttribute(QStringLiteral("id_dokumentu"), AIdent);
    return ZapiszZLA();
}

QByteArray TdmZUS_2020::PowiadamianieZLA(const QByteArray& ADok, bool APowiadamianie) {
    WczytajZLA(ADok).VIII().p7().Set(APowiadamianie);
    return ZapiszZLA();
}

QByteArray TdmZUS_2020::NumeryPowiazaneZLA(const QByteArray& ADok, const QString& ASeria,
                                           const QString& ANumer) {
    KeduZla::IXMLT_DIZLA_kedu VIII = WczytajZLA(ADok).VIII();
    int przed = 0;
    for (const char* tag : {"p1", "p2", "p3", "p4"}) {
        if (!VIII.FindChild(QLatin1String(tag)).IsNull()) {
            ++przed;
        }
    }
    KeduZla::IXMLT_NZla_kedu powiazane(VIII.InsertChild(przed, QStringLiteral("p5")));
    powiazane.p1().Set(ASeria);
    powiazane.p2().Set(ANumer);
    return ZapiszZLA();
}

void TdmZUS_2020::PobierzNumeryZLA(const QByteArray& ADok, QString& ASeria, QString& ANumer) {
    const KeduZla::IXMLT_NZla_kedu numer = WczytajZLA(ADok).I().p1();
    ASeria = numer.p1().Get();
    ANumer = numer.p2().Get();
}

void TdmZUS_2020::PobierzDatyZLA(const QByteArray& ADok, QDate& APocz, QDate& AKon) {
    const KeduZla::IXMLT_OkresZLA_kedu okres = WczytajZLA(ADok).IV().p1();
    APocz = TextToDate(okres.p1().Get(), 0);
    AKon = TextToDate(okres.p2().Get(), 0);
}

QByteArray TdmZUS_2020::DataPodpisu(const QByteArray& ADok) {
    WczytajZLA(ADok).VIII().p2().Set(Dzisiaj());
    return ZapiszZLA();
}
