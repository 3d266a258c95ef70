// The outpatient medical history "Wszystko" of a patient with 300 office visits, 50 of them with an
// examination entry holding a picture in the documents database, each visit with two orders,
// against the bare selects of the same visits, orders and pictures through FbStatement in the same
// run: the total, the cost per visit and the peak memory of the pictures loaded for one visit.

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

qint64 Rows(FbConnection& c, const QString& sql, const QVariantList& params) {
    FbStatement st(c, sql);
    for (qsizetype i = 0; i < params.size(); ++i)
        st.SetParam(int(i), params.at(i));
    st.Execute();
    qint64 n = 0;
    // Every column is read, the pictures' bytes too.
    while (st.Fetch()) {
        ++n;
        for (int k = 0; k < st.ColumnCount(); ++k)
            (void)st.Value(k);
    }
    st.Close();
    return n;
}

// The same visits, their orders, examination entries and pictures, one visit after another.
qint64 Bare(FbConnection& c, FbConnection& dokumenty) {
    qint64 n = 0;
    FbStatement wizyty(c, QStringLiteral("SELECT * FROM RuchPrzychodni WHERE Pacjent = ? AND Prz_data < ? "
                                         "ORDER BY Prz_data"));
    wizyty.SetParam(0, kPacjent);
    wizyty.SetParam(1, QDateTime(QDate::currentDate().addDays(2), QTime(0, 0)));
    wizyty.Execute();
    QList<int> numery;
    while (wizyty.Fetch())
        numery << wizyty.Value(4).toInt();
    wizyty.Close();
    for (int w : numery) {
        n += Rows(c, QStringLiteral("SELECT * FROM Zlecenia WHERE Pacjent = ? AND Pobyt = ? AND Wizyta = ?"),
                  {kPacjent, kPobyt, w});
        FbStatement h(
            c, QStringLiteral("SELECT klucz FROM Historia WHERE procedura IS NULL AND typ = 'B' AND "
                              "rodzaj = 'B' AND pacjent = ? AND pobyt = ? AND wizyta = ? AND zaklad = ?"));
        for (int i = 0; const QVariant& v : QVariantList{kPacjent, kPobyt, w, kGabinet})
            h.SetParam(i++, v);
        h.Execute();
        const int badanie = h.Fetch() ? h.Value(0).toInt() : 0;
        h.Close();
        n += Rows(dokumenty,
                  QStringLiteral("SELECT lp, opis, zawartosc, dane FROM Dokumenty_teczki WHERE oryginal = ? "
                                 "ORDER BY lp"),
                  {badanie});
    }
    return n + numery.size();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::Run([&] {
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
        bench::Session session(main.Database(), &program);
        if (!session.LoggedIn())
            return 1;
        TdmDataBase& module = session.Module();
        program.DokumentyConnected = module.Dokumenty();
        program.UserGroup = QStringLiteral("L");
        if (!program.DokumentyConnected) {
            std::fprintf(stderr, "Brak bazy dokumentów\n");
            return 1;
        }
        constexpr int kRuns = 3;
        auto connection = main.Connect();
        auto dokumenty = documents.Connect();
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
            const double wydruk = bench::Best(kRuns, nullptr, [&] {
                okno->LoadReport(okno->KvnReport());
                okno->RunReport(0);
                RptReport& r = *okno->KvnReport()->Report();
                r.PrepareReport();
                strony = r.PreparedPages().Count();
            });
            const long szczyt = bench::PeakKb();
            qint64 wiersze = 0;
            const double bare = bench::Best(kRuns, nullptr, [&] { wiersze = Bare(*connection, *dokumenty); });
            std::printf(
                "HistoriaChorobyBench: HCH \"Wszystko\" (%d wizyt, %d rysunków po %d kB), najlepszy z %d "
                "przebiegów\n",
                kWizyt, kRysunkow, kRozmiarRysunku / 1024, kRuns);
            std::printf("  przygotowanie wydruku                 %9.2f ms  (stron %d)\n", wydruk, strony);
            std::printf("  na wizytę                             %9.3f ms\n", wydruk / kWizyt);
            std::printf("  Firebird wprost (te same wiersze)     %9.2f ms  (wierszy %lld)\n", bare,
                        static_cast<long long>(wiersze));
            std::printf("  krotność                              %9.2f\n", wydruk / bare);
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
