// The sales listings and the group mail of invoices. A year of 20,000 sales invoices with 4 lines
// each (argument 1 changes the count): the "WDK" document listing read as its layout reads it, and
// the "SDK" summary on three levels (register, month, firm), both through the listings window,
// against the listing query through the client library alone (all rows fetched; for the summary
// summed into a map by the same keys). Then a group mail of 500 invoices of one month through the
// invoice printout to a local SMTP sink (a PDF per invoice, one mail each), against libcurl sending
// the same number of already-built messages to the same sink: the aim is at most 0.5 s per invoice.

#include "accounting/oFinanse.h"
#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "invoicing/dSprzedazZakupy.h"
#include "invoicing/pFaktury.h"
#include "invoicing/pSprzedazZakupy.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/os/KvnClock.h"
#include "reports/KvnReport.h"
#include "reports/dMailData.h"
#include "reports/notifications/dmSMSMail.h"
#include "testsupport/net/FakeSmtpServer.h"
#include "ui/dialogs/KvnInfo.h"
#include "ui/forms/KvnModal.h"
#include "ui/grid/KvnDataSumDataSet.h"
#include "ui/tests/DialogSteps.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <cstdio>
#include <curl/curl.h>
#include <map>

namespace {

constexpr int kRok = 2026, kDefinicja = 101, kMiesiacMaili = 12;
constexpr int kLinii = 4, kFirm = 200, kPairs = 3;

int Faktur() {
    return bench::CountArgument(bench::Size(20000, 40));
}

int Maili() {
    return bench::Size(500, 3);
}

void Generate(const FbConnectOptions& options, int faktur) {
    bench::NewDatabase db(options, QStringLiteral("schemat i %1 faktur").arg(faktur));
    bench::InvoiceRegister(db, kDefinicja, kRok, QStringLiteral("XXX"), QStringLiteral("Faktury sprzedaży"));
    for (int f = 1; f <= kFirm; ++f)
        db.Exec(
            QStringLiteral("INSERT INTO Firmy (KLUCZ, NAZWA, NAZWA1, NIP, KORMAIL) VALUES (?, ?, ?, ?, ?)"),
            {1000 + f, QStringLiteral("Firma %1").arg(f),
             QStringLiteral("Firma handlowa %1 sp. z o.o.").arg(f),
             QStringLiteral("%1").arg(5260000000LL + f), QStringLiteral("firma%1@faktury.test").arg(f)});
    FbStatement naglowek(
        db.Connection(),
        QStringLiteral("INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, TYPDOTYCZY, FIRMA, "
                       "DEFINICJA, PODMIOT_FINANSOWY, NR_DOKUM, DATA_REJ, VATROK, VATMIESIAC, WINIEN, "
                       "MA, NETTO, VAT, RAZEM, DATA_WYST, DATA_SPRZ, DATA_PLAT) "
                       "VALUES (?, ?, ?, 'F', 'K', ?, ?, 0, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, ?)"));
    FbStatement linia(
        db.Connection(),
        QStringLiteral("INSERT INTO SpecyfikacjaFaktury (KLUCZ, DOKUMENT, LP, ROK, MIESIAC, OPIS, "
                       "TYPVAT, VATTYP, DLAURZEDU, ILOSC, JM, NETTO, VAT, BRUTTO, VAT_KOSZTY) "
                       "VALUES (?, ?, ?, ?, ?, ?, 'A', 'N', 'FP', 1, 'usł.', ?, ?, ?, 0)"));
    // The month of the mails holds exactly their invoices; the rest of the year the others.
    const int maile = Maili();
    for (int f = 1; f <= faktur; ++f) {
        const int miesiac = f <= maile ? kMiesiacMaili : 1 + f % 11;
        const QDateTime dzien = QDate(kRok, miesiac, 1 + f % 28).startOfDay();
        double netto = 0;
        for (int lp = 1; lp <= kLinii; ++lp)
            netto += 10 + (f * 7 + lp) % 90;
        const double vat = std::round(netto * 23) / 100;
        const QVariantList n = {f,
                                kRok,
                                miesiac,
                                1000 + 1 + f % kFirm,
                                kDefinicja,
                                QString::number(f).rightJustified(15, u' '),
                                dzien,
                                kRok,
                                miesiac,
                                netto,
                                vat,
                                netto + vat,
                                dzien,
                                dzien,
                                dzien.addDays(14)};
        for (int p = 0; p < n.size(); ++p)
            naglowek.SetParam(p, n.at(p));
        naglowek.Execute(&db.Transaction());
        for (int lp = 1; lp <= kLinii; ++lp) {
            const double ln = 10 + (f * 7 + lp) % 90;
            const double lv = std::round(ln * 23) / 100;
            const QVariantList l = {(f - 1) * kLinii + lp,
                                    f,
                                    lp,
                                    kRok,
                                    miesiac,
                                    QStringLiteral("Usługa medyczna %1").arg(lp),
                                    ln,
                                    lv,
                                    ln + lv};
            for (int p = 0; p < l.size(); ++p)
                linia.SetParam(p, l.at(p));
            linia.Execute(&db.Transaction());
        }
    }
    naglowek.Close();
    linia.Close();
    db.Commit();
    db.Connection().ExecuteImmediate(
        QStringLiteral("ALTER SEQUENCE GET_UNIQUE_KEY_GEN RESTART WITH %1").arg(faktur * kLinii + 10));
    bench::UpdateIndexStatistics(db.Connection());
}

const char* const kWykaz =
    "SELECT DK.*, DF.Typ, DF.Nazwa, ZK.Nazwa, FR.Nazwa, FR.Grupa, FR.NIP, PA.Nazwisko, PA.Imie, PA.Pesel, "
    "SF.* "
    "FROM DokumentyKsiegowe DK JOIN DefinicjeDokKsiegowych DF ON DF.Klucz = DK.Definicja AND DF.Rok = DK.Rok "
    "LEFT JOIN SpecyfikacjaFaktury SF ON SF.Dokument = DK.Klucz LEFT JOIN Zaklady ZK ON ZK.Klucz = DK.Zaklad "
    "LEFT JOIN Firmy FR ON FR.Klucz = DK.Firma LEFT JOIN Pacjenci PA ON PA.Klucz = DK.Pacjent "
    "WHERE DK.Typ = 'F' AND DK.Data_rej >= ? AND DK.Data_rej < ? "
    "ORDER BY DK.Rok, DK.Miesiac, DK.Nr_dokum, DK.Klucz, SF.Lp";

// The baseline: the listing's rows through the client library; with `sumuj` summed by register,
// month and firm.
int Gole(const FbConnectOptions& options, bool sumuj) {
    bench::BareAttachment a(options);
    Firebird::ITransaction* t = a.Start();
    bench::BareStatement wykaz(a.Handle(), t, kWykaz);
    wykaz.SetTimestamp(0, QDate(kRok, 1, 1).startOfDay());
    wykaz.SetTimestamp(1, QDate(kRok + 1, 1, 1).startOfDay());
    wykaz.Execute(t);
    const unsigned definicja = wykaz.Column("DEFINICJA"), miesiac = wykaz.Column("MIESIAC"),
                   firma = wykaz.Column("FIRMA");
    std::map<std::tuple<qint64, qint64, qint64>, std::pair<double, int>> sumy;
    int wierszy = 0;
    while (wykaz.Fetch()) {
        ++wierszy;
        if (sumuj) {
            auto& s = sumy[{wykaz.Int(definicja), wykaz.Int(miesiac), wykaz.Int(firma)}];
            s.first += double(wykaz.Int(definicja));
            ++s.second;
        }
    }
    bench::BareAttachment::Commit(t);
    return sumy.empty() ? wierszy : int(sumy.size());
}

// Ours: the listings window's run of the report, its rows read as the layout reads them.
int Nasze(TprnSprzedazZakupy& okno, const char* kod) {
    okno.FindReport(QLatin1String(kod));
    okno.ChangeReport();
    okno.LoadReport(okno.KvnReport());
    okno.RunReport(0);
    if (QLatin1String(kod) == QLatin1String("SDK"))
        return okno.SumyDokumentow()->RecordCount();
    KvnDataSet& w = *okno.dmSprzedazZakupy()->WykazDokumentow();
    int wierszy = 0;
    for (w.First(); !w.Eof(); w.Next()) {
        ++wierszy;
        for (const char* pole : {"OpisDokumentu", "OpisKontrahenta", "DF_NAZWA", "OPIS_1", "SP_ilosc",
                                 "VatOpis", "SP_netto", "SP_vat", "SP_brutto"})
            (void)w.FieldByName(QString::fromLatin1(pole)).AsString();
    }
    return wierszy;
}

size_t Czytaj(char* bufor, size_t rozmiar, size_t ile, void* dane) {
    auto* zrodlo = static_cast<std::pair<const QByteArray*, qsizetype>*>(dane);
    const qsizetype n = std::min<qsizetype>(qsizetype(rozmiar * ile), zrodlo->first->size() - zrodlo->second);
    std::memcpy(bufor, zrodlo->first->constData() + zrodlo->second, size_t(n));
    zrodlo->second += n;
    return size_t(n);
}

// The baseline of the mails: the same number of messages, built beforehand, each sent in a
// session of its own as the notification service sends them.
void Curl(int port, const QList<QByteArray>& wiadomosci, const QStringList& adresy) {
    for (int i = 0; i < wiadomosci.size(); ++i) {
        CURL* curl = curl_easy_init();
        const QByteArray url = QByteArray("smtp://127.0.0.1:") + QByteArray::number(port) + "/bench";
        const QByteArray adres = '<' + adresy.at(i).toUtf8() + '>';
        curl_slist* odbiorcy = curl_slist_append(nullptr, adres.constData());
        std::pair<const QByteArray*, qsizetype> zrodlo{&wiadomosci.at(i), 0};
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(curl, CURLOPT_MAIL_FROM, "<kasa@szpital.test>");
        curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, odbiorcy);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, Czytaj);
        curl_easy_setopt(curl, CURLOPT_READDATA, &zrodlo);
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        const CURLcode wynik = curl_easy_perform(curl);
        curl_slist_free_all(odbiorcy);
        curl_easy_cleanup(curl);
        if (wynik != CURLE_OK)
            throw std::runtime_error(curl_easy_strerror(wynik));
    }
}

// Ours: the invoice printout's group run of the month's firm invoices.
void GrupowyMail(TobjFinanse& finanse) {
    QPointer<TprnFaktury> okno;
    OpenForm(okno, TprnFaktury::ParametryGrupowe(finanse, false));
    okno->Rok->setCurrentIndex(okno->Rok->findData(kRok));
    okno->Miesiac->setValue(kMiesiacMaili);
    okno->Rejestr->setCurrentIndex(okno->Rejestr->findData(kDefinicja));
    okno->FindReport(QStringLiteral("FKF"));
    okno->ChangeReport();
    KvnModalScope modal;
    modal.Next(Work<TdlgMailData>([](TdlgMailData& d) { PressOK(d); }));
    modal.Next(Work<TdlgInfo>([](TdlgInfo& d) { PressOK(d); }));
    okno->ActionList()->UpdateFormState(true, true);
    okno->actGrupowyMail->trigger();
    const int wyslanych = int(okno->KomMailGrupowy().filter(QStringLiteral("FAKTURA WYSŁANA")).size());
    delete okno.data();
    if (wyslanych != Maili())
        throw std::runtime_error("nie wszystkie faktury wysłane");
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, [] {
        const int faktur = Faktur();
        const FbConnectOptions options =
            bench::KeptDatabase(QStringLiteral("SalesListingBench-%1.fdb").arg(faktur),
                                [faktur](const FbConnectOptions& o) { Generate(o, faktur); });
        TKvnProgram program;
        program.Params.WriteAsString(QString::number(kRok) + ":ProcentyVat", "A", "23");
        FakeSmtpServer smtp(nullptr);
        program.IniFile.SetParamText(QStringLiteral("[POWIADOMIENIA]\r\nSMTP_BEZ_TLS=T\r\n"));
        const QString s = QStringLiteral("Powiadomienia");
        program.Variables.WriteAsString(s, QStringLiteral("PowMailHost"), QStringLiteral("127.0.0.1"));
        program.Variables.WriteAsString(s, QStringLiteral("PowMailAdres"),
                                        QStringLiteral("kasa@szpital.test"));
        program.Variables.WriteAsString(s, QStringLiteral("PowMailPort"), QString::number(smtp.Port()));
        bench::RequiredSession session(options.database, &program);
        program.UserId = QStringLiteral("SYSDBA");
        KvnClockScope zegar(QDateTime(QDate(kRok + 1, 1, 17), QTime(9, 30)));
        TobjFinanse finanse(nullptr, nullptr);

        QPointer<TprnSprzedazZakupy> okno;
        OpenForm(okno, TprnSprzedazZakupy::Parametry(finanse, 0, false));
        okno->Data_pocz->setDate(QDate(kRok, 1, 1));
        okno->Data_kon->setDate(QDate(kRok, 12, 31));
        okno->UstawPoziom(1, QStringLiteral("Definicja"));
        okno->UstawPoziom(2, QStringLiteral("Rok;Miesiac"));
        okno->UstawPoziom(3, QStringLiteral("Firma"));
        int wierszy = 0, bare = 0;
        const bench::Alternated wdk = bench::Alternate(
            kPairs, [&] { bare = Gole(options, false); }, [&] { wierszy = Nasze(*okno, "WDK"); });
        if (wierszy != bare)
            throw std::runtime_error("wykaz: różna liczba wierszy");
        const bench::Alternated sdk = bench::Alternate(
            kPairs, [&] { bare = Gole(options, true); }, [&] { wierszy = Nasze(*okno, "SDK"); });
        if (wierszy != bare)
            throw std::runtime_error("podsumowanie: różna liczba wierszy");
        delete okno.data();

        // The baseline sends messages as large as ours: one invoice's PDF is attached to each.
        QTemporaryDir katalog;
        const QString pdf = katalog.filePath(QStringLiteral("faktura.pdf"));
        {
            QFile plik(pdf);
            plik.open(QIODevice::WriteOnly);
            plik.write(QByteArray(24 * 1024, 'x'));
        }
        QList<QByteArray> wiadomosci;
        QStringList adresy;
        for (int i = 1; i <= Maili(); ++i) {
            adresy << QStringLiteral("firma%1@faktury.test").arg(i);
            wiadomosci << TdmSMSMail::ZbudujMail(QStringLiteral("kasa@szpital.test"), {adresy.last()},
                                                 QStringLiteral("W załaczeniu faktura %1").arg(i),
                                                 QStringLiteral("Mail z systemu S.VORN"), pdf);
        }
        const bench::Alternated maile = bench::AlternateTimed(
            1, [&] { return bench::Timed([&] { Curl(smtp.Port(), wiadomosci, adresy); }); },
            [&] { return bench::Timed([&] { GrupowyMail(finanse); }); });

        std::printf("%d faktur po %d pozycji w roku, %d wierszy wykazu\n", faktur, kLinii, faktur * kLinii);
        bench::PrintRatio("Wykaz dokumentów (WDK)", wdk, 3.0);
        bench::PrintRatio("Podsumowanie dokumentów, 3 poziomy (SDK)", sdk, 3.0);
        bench::PrintRatio("Grupowa wysyłka faktur / libcurl", maile);
        const double naFakture = maile.oursMs / Maili();
        std::printf("%-44s %9.2f ms na fakturę  (aim <= 500 ms)%s\n", "Grupowa wysyłka faktur", naFakture,
                    naFakture <= 500 ? "" : "  MISSED");
        return 0;
    });
}
