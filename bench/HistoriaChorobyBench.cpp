// The outpatient medical history "Wszystko" of a patient with 300 office visits, 50 of them with an
// examination entry holding a picture in the documents database, each visit with two orders,
// against the selects of the same visits, orders and examination entries run by the client library
// alone (each prepared once, run for every visit), with the prescriptions, procedures and document
// folders the printout prints of each visit, the two in turn (aim: at most 3 times): the medians,
// the cost per visit and the peak memory of the pictures loaded for one visit. The built-in template
// prints no pictures, so neither side reads them.

#include "bench/BareFirebird.h"
#include "bench/BenchSupport.h"
#include "clinic/oPrzychodnia.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnProgram.h"
#include "hospital/printouts/pHistoriaChoroby.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "registers/patients/dmPacjenci.h"
#include "reports/engine/RptReport.h"
#include "testsupport/db/FbTestDatabase.h"
#include "ui/controls/KvnRadioGroup.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <cstdio>

namespace {

constexpr int kPacjent = 10;
constexpr int kPobyt = 20;
constexpr int kGabinet = 31;
const int kWizyt = bench::Size(300, 10);
const int kRysunkow = bench::Size(50, 2);
constexpr int kRozmiarRysunku = 256 * 1024;

void Exec(FbConnection& c, const QString& sql, const QVariantList& params = {}) {
    FbStatement st(c, sql);
    for (qsizetype i = 0; i < params.size(); ++i)
        st.SetParam(int(i), params.at(i));
    st.Execute();
}

void Seed(FbConnection& c, FbConnection& dokumenty) {
    for (const char* s : {"INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (31, 'Poradnia', 'P')",
                          "INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (40, 'Lekarz', 'Jan')",
                          "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (10, 'Kowalski', 'Jan')",
                          "INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD) VALUES (20, 10, 'A', 31)"})
        Exec(c, QString::fromUtf8(s));
    Exec(
        c,
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO RuchPrzychodni (ID_NFZ, PACJENT, POBYT, ZAKLAD, WIZYTA, PRZ_DATA, PRZ_OSOBA, NUMER, "
            "ROK, CHOROBAZAS1, DANE) VALUES (600000 + :I, 10, 20, 31, :I, DATEADD(:I DAY TO TIMESTAMP "
            "'2025-01-01 08:00'), 40, :I, 2025, 'I10', '[Inne.Rozpoznanie]' || ASCII_CHAR(10) || "
            "'.Rozpoznanie ' || :I || ASCII_CHAR(10) || '[Inne.Zalecenia]' || ASCII_CHAR(10) || "
            "'.Zalecenia ' || :I); "
            "INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, STAN, TYP, DATA, NA_KIEDY, UWAGI) "
            "VALUES (100000 + 2 * :I, 10, 20, 31, :I, 'D', 'T', DATEADD(:I DAY TO TIMESTAMP "
            "'2025-01-01 09:00'), DATEADD(:I DAY TO TIMESTAMP '2025-01-01 09:00'), 'Zabieg ' || :I); "
            "INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, STAN, TYP, DATA, NA_KIEDY, UWAGI) "
            "VALUES (100001 + 2 * :I, 10, 20, 31, :I, 'D', 'B', DATEADD(:I DAY TO TIMESTAMP "
            "'2025-01-01 09:00'), DATEADD(:I DAY TO TIMESTAMP '2025-01-01 09:00'), 'Badanie ' || :I); "
            "I = I + 1; END END")
            .arg(kWizyt));
    // Every sixth visit has its examination entry, and the entry a picture.
    Exec(c,
         QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                        "INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, TYP, RODZAJ, DATA) "
                        "VALUES (300000 + :I, 10, 20, :I * 6, 31, 'B', 'B', DATEADD(:I * 6 DAY TO TIMESTAMP "
                        "'2025-01-01 08:30')); I = I + 1; END END")
             .arg(kRysunkow));
    const QByteArray rysunek(kRozmiarRysunku, '\x42');
    for (int i = 1; i <= kRysunkow; ++i)
        Exec(dokumenty,
             QStringLiteral("INSERT INTO Dokumenty_teczki (KLUCZ, LP, ORYGINAL, ZAWARTOSC, OPIS, DANE) "
                            "VALUES (?, 1, ?, 'G', 'Zdjęcie', ?)"),
             {900000 + i, 300000 + i, rysunek});
}

// Every row fetched and every column read, the pictures' bytes too.
qint64 Rows(bench::BareStatement& st, Firebird::ITransaction* t, const QVariantList& params) {
    st.SetParams(params);
    st.Execute(t);
    qint64 n = 0;
    while (st.Fetch()) {
        ++n;
        st.ReadBlobs();
    }
    return n;
}

// What the built-in template prints of each visit besides its orders: its prescriptions, its
// procedures and the documents of the patient's folder made at it.
const char* const kRecepty =
    "SELECT RC.*, NR.Pacjent, NR.Zaklad, NR.Wizyta FROM Recepty RC JOIN NaglowekRecepty NR ON "
    "NR.Klucz = RC.Recepta WHERE NR.Pacjent = ? AND NR.Zaklad = ? AND NR.Pobyt = ? AND NR.Wizyta = ? "
    "AND (NR.Wydrukowana IS NULL OR NR.Wydrukowana <> 'A') ORDER BY RC.Recepta, RC.Pozycja";
const char* const kProcedury = "SELECT HP.*, R.Nazwa, R.MKPM FROM Historia HP JOIN Procedury R ON "
                               "R.Klucz = HP.Procedura WHERE HP.Pacjent = ? AND HP.Zaklad = ? AND "
                               "HP.Pobyt = ? AND HP.Wizyta = ? ORDER BY HP.Data";
const char* const kTeczka =
    "SELECT klucz FROM Teczki_dokumentow WHERE Typ = 'M' AND TypDotyczy = 'C' AND Dotyczy = ?";
const char* const kDokumentyWizyty =
    "SELECT * FROM Dokumenty_teczki WHERE Teczka = ? AND Zaklad = ? AND Klucz_obcy = ? ORDER BY Data, Klucz";

// The same visits, their orders, examination entries, prescriptions, procedures and documents, one
// visit after another.
qint64 Bare(bench::BareAttachment& c) {
    Firebird::ITransaction* t = c.Start();
    qint64 n = 0;
    QList<int> numery;
    {
        bench::BareStatement wizyty(c.Handle(), t,
                                    "SELECT * FROM RuchPrzychodni WHERE Pacjent = ? AND Prz_data < ? "
                                    "ORDER BY Prz_data");
        wizyty.SetParams({kPacjent, QDateTime(QDate::currentDate().addDays(2), QTime(0, 0))});
        wizyty.Execute(t);
        const unsigned wizyta = wizyty.Column("WIZYTA");
        while (wizyty.Fetch())
            numery << int(wizyty.Int(wizyta));
        bench::BareStatement zlecenia(
            c.Handle(), t, "SELECT * FROM Zlecenia WHERE Pacjent = ? AND Pobyt = ? AND Wizyta = ?");
        bench::BareStatement h(c.Handle(), t,
                               "SELECT klucz FROM Historia WHERE procedura IS NULL AND typ = 'B' AND "
                               "rodzaj = 'B' AND pacjent = ? AND pobyt = ? AND wizyta = ? AND zaklad = ?");
        bench::BareStatement recepty(c.Handle(), t, kRecepty);
        bench::BareStatement procedury(c.Handle(), t, kProcedury);
        bench::BareStatement teczka(c.Handle(), t, kTeczka);
        teczka.SetParams({kPacjent});
        teczka.Execute(t);
        const int klucz = teczka.Fetch() ? int(teczka.Int(0)) : 0;
        while (teczka.Fetch()) {
        }
        bench::BareStatement dokumentyWizyty(c.Handle(), t, kDokumentyWizyty);
        for (int w : numery) {
            n += Rows(zlecenia, t, {kPacjent, kPobyt, w});
            n += Rows(h, t, {kPacjent, kPobyt, w, kGabinet});
            n += Rows(recepty, t, {kPacjent, kGabinet, kPobyt, w});
            n += Rows(procedury, t, {kPacjent, kGabinet, kPobyt, w});
            n += Rows(dokumentyWizyty, t, {klucz, kGabinet, 600000 + w});
        }
    }
    bench::BareAttachment::Commit(t);
    return n + numery.size();
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::Offscreen, [&] {
        FbTestDatabase main;
        FbTestDatabase documents(QStringLiteral("documents"));
        {
            FbStatement statement(main.Connection(), QStringLiteral("UPDATE Systemu_dane SET ZMIENNE = :z"));
            statement.SetParam(0, QStringLiteral("[Firma]\r\nBazaDokumentow=") + documents.Database() +
                                      QStringLiteral("\r\n"));
            statement.Execute();
        }
        Seed(main.Connection(), documents.Connection());
        TKvnProgram program;
        bench::RequiredSession session(main.Database(), &program);
        TdmDataBase& module = session.Module();
        program.UserGroup = QStringLiteral("L");
        if (!module.Dokumenty()) {
            std::fprintf(stderr, "Brak bazy dokumentów\n");
            return 1;
        }
        constexpr int kPairs = 3;
        bench::BareAttachment connection(main.Options());
        {
            TobjPrzychodni obj;
            obj.SetZaklad(kGabinet);
            obj.dmPacjenci()->SetKluczPacjenta(kPacjent);
            obj.UstawPacjentaPobytWizyte(kPacjent, kPobyt, kWizyt);
            obj.FieldByName(QStringLiteral("gabinet"))->SetAsInteger(kGabinet);
            QPointer<TprnHistoriaChoroby> okno;
            if (!OpenForm(okno, {.Args = {QStringLiteral("HCH"), kGabinet, QStringLiteral("Poradnia"), 0},
                                 .ParamObject = &obj})) {
                std::fprintf(stderr, "Okno się nie otworzyło\n");
                return 1;
            }
            okno->FindReport(QStringLiteral("HCH"));
            okno->ChangeReport();
            okno->ZakresHistorii->SetItemIndex(1);
            // The pictures held at once: the most rows the attachments of one visit ever had.
            int naRaz = 0;
            KvnDataSource zalaczniki;
            zalaczniki.OnDataChange = [&naRaz](KvnDataSource& s, KvnField*) {
                if (s.DataSet() && s.DataSet()->Active())
                    naRaz = std::max(naRaz, s.DataSet()->RecordCount());
            };
            zalaczniki.SetDataSet(okno->Zrodlo(QStringLiteral("Zalaczniki"))->DataSet());
            const long przed = bench::PeakKb();
            int strony = 0;
            qint64 wiersze = 0;
            const auto wydrukuj = [&] {
                okno->LoadReport(okno->KvnReport());
                okno->RunReport(0);
                RptReport& r = *okno->KvnReport()->Report();
                r.PrepareReport();
                strony = r.PreparedPages().Count();
            };
            const bench::Alternated wydruk = bench::Alternate(
                kPairs, [&] { wiersze = Bare(connection); }, wydrukuj);
            const long szczyt = bench::PeakKb();
            std::printf(
                "HistoriaChorobyBench: HCH \"Wszystko\" (%d wizyt, %d rysunków po %d kB; stron %d, wierszy "
                "%lld), mediana z %d par\n",
                kWizyt, kRysunkow, kRozmiarRysunku / 1024, strony, static_cast<long long>(wiersze), kPairs);
            bench::PrintRatio("printout prepared / its rows", wydruk, 3);
            bench::PrintCounts("printout prepared, one more run", wydrukuj);
            std::printf("  na wizytę                             %9.3f ms\n", wydruk.oursMs / kWizyt);
            std::printf("  rysunków wczytanych naraz             %9d (%d kB)\n", naRaz,
                        naRaz * kRozmiarRysunku / 1024);
            std::printf("  szczyt pamięci procesu                %9ld kB (przed wydrukiem %ld kB; wszystkie "
                        "rysunki razem %d kB)\n",
                        szczyt, przed, kRysunkow * kRozmiarRysunku / 1024);
            zalaczniki.SetDataSet(nullptr);
            delete okno.data();
        }
        session.Logout();
        return 0;
    });
}
