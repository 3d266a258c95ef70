#include "helpers/finfunc/FinFuncDeletion.h"

#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/program/KvnProgram.h"
#include "helpers/finfunc/FinFuncSql.h"
#include "platform/data/KvnDataSet.h"

#include <vector>

namespace {

// One place that may still refer to the object: the count, the kinds it applies to, the text.
// A condition with two parameters takes the kind letter first, then the key.
struct Use {
    const char* kinds;
    QString count;
    bool withKind;
    QString text;
};

const QString kLedger = QStringLiteral(" występuje w definicji automatów księgowych");
const QString kOrders = QStringLiteral(" występuje w zleceniach medycznych");
const QString kReferral = QStringLiteral(" występuje w skierowaniu pacjenta");
const QString kHospitalBooks = QStringLiteral(" Występuje w księgach szpitala");
const QString kTenant = QStringLiteral(" jest najemcą lokalu");
const QString kFamily = QStringLiteral(" posiada zarejestrowaną rodzinę");
const QString kPostings = QStringLiteral("Istnieją dokumenty księgowe");

const std::vector<Use>& Uses() {
    static const std::vector<Use> uses = {
        {"PKCM", "SELECT COUNT(klucz) FROM SkladnikiKont WHERE Rodzaj = :p AND dotyczy = :p", true,
         " występuje w definicji planu kont"},
        {"PKCM", "SELECT COUNT(*) FROM DefinicjeDokKsiegowych WHERE TypDotyczy = :p AND dotyczy = :p", true,
         kLedger},
        {"PKCM", "SELECT COUNT(*) FROM DefinicjeDokKsiegowych WHERE TypDotyczy_DRK = :p AND dotyczy_DRK = :p",
         true, kLedger},
        {"PKCM", "SELECT COUNT(*) FROM DefinicjeDokKsiegowych WHERE TypDotyczy_URK = :p AND dotyczy_URK = :p",
         true, kLedger},
        {"PKCM", "SELECT COUNT(*) FROM PozDefinicjiDokKsiegowych WHERE TypDotyczy = :p AND dotyczy = :p",
         true, kLedger},
        {"PKCM", "SELECT COUNT(dokument) FROM DokumentyKasyBanku WHERE TypDotyczy = :p AND dotyczy = :p",
         true, " występuje w raportach kasowych / wyciągach bankowych"},
        {"P", "SELECT COUNT(dokument) FROM DokumentyKasyBanku WHERE zaliczkobiorca = :p", false,
         " jest zaliczkobiorcą"},
        {"P", "SELECT COUNT(*) FROM Dyzur WHERE osoba = :p", false, " występuje w danych o czasie pracy"},
        {"P", "SELECT COUNT(klucz) FROM Zlecenia WHERE zlc_osoba = :p", false, kOrders},
        {"P", "SELECT COUNT(klucz) FROM Zlecenia WHERE skr_osoba = :p", false, kOrders},
        {"K", "SELECT COUNT(klucz) FROM Zlecenia WHERE skr_firma = :p", false, kOrders},
        {"PKCM", "SELECT COUNT(dokument) FROM PozDokumentowKsiegowych WHERE TypDotyczy = :p AND dotyczy = :p",
         true, kPostings},
        {"C", "SELECT COUNT(*) FROM DOKUMENTYKSIEGOWE WHERE Pacjent = :p", false,
         " występuje w dokumentach finansowych"},
        {"K", "SELECT COUNT(*) FROM DOKUMENTYKSIEGOWE WHERE firma = :p", false,
         " występuje w dokumentach finansowych"},
        {"M", "SELECT COUNT(*) FROM DOKUMENTYKSIEGOWE WHERE zaklad = :p", false,
         " występuje w dokumentach finansowych"},
        {"K", "SELECT COUNT(*) FROM SRODKITRWALE WHERE dostawca = :p", false,
         " jest dostawcą środków trwałych"},
        {"K", "SELECT COUNT(*) FROM BADANIA_LEKARSKIE WHERE firma = :p", false,
         " występuje w badaniach lekarskich pracowników"},
        {"K", "SELECT COUNT(*) FROM SKLADKI_ROCZNE_OSOBY WHERE URZAD_SKARBOWY = :p", false,
         " występuje jako urząd skarbowy przy podatkach pracowników"},
        {"PKCM", "SELECT COUNT(*) FROM Wyrazenia WHERE TypDotyczy = :p AND dotyczy = :p", true,
         " występuje w wyrażeniach księgowych"},
        {"PKCM", "SELECT COUNT(dokument) FROM Rozliczenia WHERE TypDotyczy = :p AND dotyczy = :p", true,
         " posiada rozliczenia czynszowe"},
        {"PKCM", "SELECT COUNT(numer) FROM Czlonkowie_spoldzielni WHERE TypDotyczy = :p AND dotyczy = :p",
         true, " jest członkiem spółdzielni"},
        {"PKCM", "SELECT COUNT(pomieszczenie) FROM Lokale_czlonkow WHERE TypDotyczy = :p AND dotyczy = :p",
         true, " posiada lokal spółdzielczy"},
        {"P", "SELECT COUNT(*) FROM Slad WHERE OsobyKlucz = :p", false, " występuje w logu jako użytkownik"},
        {"P", "SELECT COUNT(*) FROM Rodzina_pracownikow WHERE Osoba = :p", false, kFamily},
        {"P", "SELECT COUNT(*) FROM Pobyty WHERE skr_Osoba = :p", false, kReferral},
        {"P", "SELECT COUNT(*) FROM RuchPrzychodni WHERE skr_Osoba = :p", false, kReferral},
        {"P", "SELECT COUNT(klucz) FROM Nieruchomosci WHERE Administrator = :p", false,
         " jest administratorem nieruchomości"},
        {"M", "SELECT COUNT(*) FROM ProceduryZakladu WHERE Zaklad = :p", false,
         " posiada zarejestrowane procedury"},
        {"M", "SELECT COUNT(*) FROM Swiadczenia_Zakladu WHERE Zaklad = :p", false,
         " posiada zarejestrowane świadczenia NFOZ"},
        {"M", "SELECT COUNT(zaklad) FROM NumeryRuchuSzpitalnego WHERE Zaklad = :p", false, kHospitalBooks},
        {"M", "SELECT COUNT(zaklad) FROM RuchOddzialowy WHERE Zaklad = :p", false, kHospitalBooks},
        {"M", "SELECT COUNT(*) FROM Normy WHERE Zaklad = :p", false,
         " posiada normy kosztowe procedur medycznych"},
        {"C", "SELECT COUNT(*) FROM Rodzina WHERE Pacjent = :p", false, kFamily},
        {"C", "SELECT COUNT(pacjent) FROM Pobyty WHERE Pacjent = :p", false,
         " ma zarejestrowane pobyty w części medycznej"},
        {"C", "SELECT COUNT(klucz) FROM Lokatorzy WHERE Typ_najemcy = 'C' AND Najemca = :p", false, kTenant},
        {"C", "SELECT COUNT(klucz) FROM Miesieczne_czynsze WHERE Typ_najemcy = 'C' AND Najemca = :p", false,
         kTenant},
        {"C", "SELECT COUNT(klucz) FROM Faktury_czynszowe WHERE Typ_najemcy = 'C' AND Najemca = :p", false,
         kTenant},
        {"C", "SELECT COUNT(osoba) FROM Wklady_spoldzielcze WHERE Osoba = :p", false,
         " posiada wkłady spółdzielcze"},
        {"K", "SELECT COUNT(*) FROM Oddzialy WHERE Centrala = :p", false, " posiada oddziały"},
        {"K", "SELECT COUNT(*) FROM Oddzialy WHERE Oddzial = :p", false, " posiada centralę"},
        {"K", "SELECT COUNT(*) FROM Podmioty_finansowe WHERE Firma = :p", false,
         " jest podmiotem finansowym systemu"},
        {"K", "SELECT COUNT(wspolnota) FROM Nieruchomosci WHERE Wspolnota = :p", false,
         " jest wspólnotą mieszkaniową"},
        {"K", "SELECT COUNT(klucz) FROM Lokatorzy WHERE Typ_najemcy = 'K' AND Najemca = :p", false, kTenant},
        {"K", "SELECT COUNT(klucz) FROM Miesieczne_czynsze WHERE Typ_najemcy = 'K' AND Najemca = :p", false,
         kTenant},
        {"K", "SELECT COUNT(klucz) FROM Faktury_czynszowe WHERE Typ_najemcy = 'K' AND Najemca = :p", false,
         kTenant},
    };
    return uses;
}

QString Variable(const QString& section, const QString& key) {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? program->Variables.ReadAsString(section, key) : QString();
}

// Firm fields and dates go to null, the other fields to an empty text.
void ClearField(KvnDataSet& dataset, const QString& name) {
    KvnField* field = dataset.FindField(QStringLiteral("DOK_UBEZP_") + name);
    if (!field)
        return;
    if (KvnIsStringType(field->DataType()) && !name.startsWith(QLatin1String("FIRMA_")) &&
        !name.startsWith(QLatin1String("DATA_")))
        field->SetAsString(QString());
    else
        field->Clear();
}

void ClearFields(KvnDataSet& dataset, const QStringList& names) {
    for (const QString& name : names)
        ClearField(dataset, name);
}

void TidyInstitution(KvnDataSet& dataset) {
    const QStringList firm = {QStringLiteral("FIRMA_KOD"), QStringLiteral("FIRMA_AKRONIM"),
                              QStringLiteral("FIRMA_CWU")};
    const QStringList commune = {QStringLiteral("GMINA"), QStringLiteral("GMINA_ORGAN")};
    const QString branch = QStringLiteral("ODDZIAL_NFZ");
    const QString institution = TekstSurowyJesliJest(dataset, QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI"));
    if (institution == QLatin1String("N")) {
        ClearFields(dataset, firm + commune);
        KvnField* field = dataset.FindField(QStringLiteral("DOK_UBEZP_") + branch);
        if (field && field->AsString().isEmpty())
            field->SetAsString(Variable(QStringLiteral("Domyslne"), QStringLiteral("KCh")));
    } else if (institution == QLatin1String("G")) {
        ClearFields(dataset, firm + QStringList{branch});
    } else if (institution == QLatin1String("I")) {
        ClearFields(dataset, commune + QStringList{branch});
    } else {
        ClearFields(dataset, firm + commune + QStringList{branch});
    }
}

void TidyDocument(KvnDataSet& dataset) {
    const QString kind = TekstSurowyJesliJest(dataset, QStringLiteral("DOK_UBEZP_TYP_DOKUM"));
    static const QHash<QString, QStringList> unused = {
        {"K", {"RODZAJ_E", "DATA_WYST", "DATA_OD", "PODMIOT", "NAZWA", "NPWZ"}},
        {"D", {"RODZAJ_E", "DATA_WYST", "PODMIOT", "NAZWA", "NPWZ"}},
        {"Z", {"RODZAJ_E", "DATA_WYST", "DATA_OD", "PODMIOT", "NAZWA", "NPWZ"}},
        {"C", {"RODZAJ_E", "DATA_DO", "PODMIOT", "NAZWA", "NPWZ"}},
        {"P", {"RODZAJ_E", "PODMIOT", "NAZWA", "NPWZ"}},
        {"E", {"NUMER", "PODMIOT", "NAZWA", "NPWZ"}},
        {"I", {"RODZAJ_E", "DATA_OD", "DATA_DO"}},
        {"b", {"RODZAJ_E", "NPWZ", "DATA_OD"}},
        {"L", {"RODZAJ_E", "PODMIOT", "NAZWA", "NPWZ", "DATA_OD", "DATA_WYST"}},
        {"", {"RODZAJ_E", "DATA_WYST", "DATA_OD", "DATA_DO", "NUMER", "PODMIOT", "NAZWA", "NPWZ"}},
    };
    if (kind == QLatin1String("N")) {
        KvnField* number = dataset.FindField(QStringLiteral("DOK_UBEZP_NUMER"));
        if (number && number->AsString().isEmpty())
            number->SetAsString(QString::number(FetchKey(QStringLiteral("DAJ_POBYT"))));
        return;
    }
    const auto found = unused.constFind(kind);
    if (found != unused.constEnd())
        ClearFields(dataset, *found);
}

} // namespace

bool MoznaUsunac(const QString& kind, int key, const QString& description, QString& message) {
    message.clear();
    try {
        const auto query = NewQuery();
        for (const Use& use : Uses()) {
            if (kind.size() != 1 || !QString::fromLatin1(use.kinds).contains(kind))
                continue;
            const QVariantList params = use.withKind ? QVariantList{kind, key} : QVariantList{key};
            const auto count = QuickExecSQL(*query, {use.count}, params, QStringLiteral("COUNT"));
            if (count && count->AsInteger() > 0) {
                message = use.text == kPostings ? kPostings : description + use.text;
                return false;
            }
        }
    } catch (const std::exception&) {
        message.clear();
        return false;
    }
    return true;
}

void UporzadkujDokumentUbezpieczenia(KvnDataSet& dataset) {
    TidyInstitution(dataset);
    TidyDocument(dataset);
}

int NumerKsiegiZakladu(int unitKey) {
    int book = 0;
    if (unitKey > 0) {
        const auto query = NewQuery();
        FinSql::Open(*query, {QStringLiteral("SELECT NumerKsiegi FROM Zaklady WHERE klucz = :kl")},
                     {unitKey});
        book = FinSql::Integer(*query, QStringLiteral("NumerKsiegi"));
    }
    if (book != 0)
        return book;
    const TKvnProgram* program = TKvnProgram::Current();
    return program
               ? program->Variables.ReadAsInteger(QStringLiteral("Firma"), QStringLiteral("KsiegaGlowna"), 0)
               : 0;
}

void NipFirmy(int firmKey, const QString& nip, QString& result) {
    if (!nip.isEmpty()) {
        result = nip;
        return;
    }
    result.clear();
    if (firmKey <= 0)
        return;
    const auto query = NewQuery();
    FinSql::Open(*query,
                 {QStringLiteral("SELECT F.Nip AS F_Nip, C.Nip AS C_nip FROM Firmy F"),
                  QStringLiteral("LEFT JOIN Firmy C ON C.klucz = F.Centrala WHERE F.klucz = :klucz")},
                 {firmKey});
    result = FinSql::Text(*query, QStringLiteral("F_Nip"));
    if (result.isEmpty())
        result = FinSql::Text(*query, QStringLiteral("C_nip"));
}
