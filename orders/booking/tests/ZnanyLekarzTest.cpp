#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnSekrety.h"
#include "orders/booking/dZnanyLekarz.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"
#include "registers/lookups/tXML.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/net/HttpsTestBed.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

constexpr int kLekarz = 6101;
constexpr int kZaklad = 61;
const char* const kSekret = "tajne-haslo-klienta";
const char* const kToken = "zeton-dostepu-123";
const QString kDoktor = QStringLiteral("api/v3/integration/facilities/F9/doctors/D77/");

// The platform's integration interface on 127.0.0.1: a token endpoint answering with the expiry
// the test sets, and the handlers each test registers.
class ZnanyLekarzTest : public SysdbaSessionTest {
protected:
    ZnanyLekarzTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // The secret is kept sealed under the installation's key, as an installation keeps it.
        const QString klucz = m_dir.filePath(QStringLiteral("klucz"));
        QFile plik(klucz);
        ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
        plik.write(QByteArray(32, '\x3c').toHex());
        plik.close();
        program->IniFile.WriteAsString(QStringLiteral("INSTALACJA"), QStringLiteral("PlikKlucza"), klucz);
        program->Variables.ReadFromString(
            QStringLiteral("[ZnanyLekarz]\r\nZN_ClientId=klient-1\r\nZN_Secret=%1\r\nZN_Facility=F9\r\n")
                .arg(KvnSekrety::Zabezpiecz(QString::fromLatin1(kSekret))),
            aplmOverWrite);
        program->IniFile.WriteAsString(QStringLiteral("ZNANYLEKARZ"), QStringLiteral("PlikCA"),
                                       m_bed.CaFile());
        program->IniFile.WriteAsString(QStringLiteral("PROGRAM"), QStringLiteral("LOG"), Dziennik());
        Db().Exec(QStringLiteral("DELETE FROM Osoby WHERE KLUCZ = ?"), {kLekarz});
        Db().Exec(
            QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, PRAWA) VALUES (?, 'Lekarz', 'Jan', ?)"),
            {kLekarz, QStringLiteral("[ZnanyLekarz]\r\nZNL_Ident=D77\r\n[ZnanyLekarz.ZNL_Gabinety]\r\n"
                                     "A5=%1\r\nA6=62\r\n")
                          .arg(kZaklad)});
        m_bed.Server().Post("/oauth/v2/token", [this](const httplib::Request&, httplib::Response& res) {
            ++m_tokeny;
            res.set_content(QStringLiteral("{\"access_token\":\"%1\",\"expires_in\":%2}")
                                .arg(QString::fromLatin1(kToken))
                                .arg(m_wygasa)
                                .toStdString(),
                            "application/json");
        });
    }

    // The server's port is known once it listens.
    void Uruchom() {
        m_bed.Start();
        program->IniFile.WriteAsString(QStringLiteral("ZNANYLEKARZ"), QStringLiteral("Adres"),
                                       m_bed.Url(QStringLiteral("/")));
    }

    QString Dziennik() const { return m_dir.filePath(QStringLiteral("program.log")); }
    QString TrescDziennika() const {
        QFile file(Dziennik());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir m_dir;
    HttpsTestBed m_bed;
    std::atomic<int> m_tokeny{0};
    std::atomic<int> m_wygasa{300};
};

TEST_F(ZnanyLekarzTest, ATokenIsReusedUntilHalfAMinuteBeforeItsExpiry) {
    m_bed.Server().Get("/" + kDoktor + "addresses", [](const httplib::Request& req, httplib::Response& res) {
        EXPECT_EQ(req.get_header_value("Authorization"), std::string("Bearer ") + kToken);
        res.set_content(R"({"_items":[{"id":"A5","name":"Gabinet 5"},{"id":7,"name":"Gabinet 7"}]})",
                        "application/json");
    });
    Uruchom();

    const struct {
        int wygasa;
        int tokenow;
    } przypadki[] = {{300, 1}, {20, 2}};
    for (const auto& p : przypadki) {
        m_tokeny = 0;
        m_wygasa = p.wygasa;
        TdmZnanyLekarz dm;
        dm.DoctorId = QStringLiteral("D77");
        EXPECT_EQ(dm.GetDoctorAddresses(),
                  (QStringList{QStringLiteral("A5=Gabinet 5"), QStringLiteral("7=Gabinet 7")}));
        EXPECT_EQ(dm.GetDoctorAddresses().size(), 2);
        EXPECT_EQ(m_tokeny.load(), p.tokenow) << p.wygasa << dm.Error().toStdString();
    }
    // The client id and secret go in the token request's Basic authorisation, never in its body.
    bool znaleziono = false;
    for (const FakeHttpRequest& r : m_bed.Server().Requests()) {
        if (r.Path == u"/oauth/v2/token") {
            znaleziono = true;
            EXPECT_EQ(r.Header("Authorization"), "Basic " + (QByteArray("klient-1:") + kSekret).toBase64());
            EXPECT_FALSE(r.Body.contains(kSekret));
        }
    }
    EXPECT_TRUE(znaleziono);
}

TEST_F(ZnanyLekarzTest, ABookingSendsAPlaceholderPatientAndReadsItsNumber) {
    const struct {
        int status;
        const char* odpowiedz;
        int numer;
        const char* blad;
    } przypadki[] = {
        {201, R"({"id":"4711"})", 4711, nullptr},
        {201, R"({"id":"abc"})", 0, nullptr},
        {400, R"({"error":"slot not available"})", 0, "Prawdopodobnie termin jest zajęty"},
        {500, R"({"error":"internal"})", 0, "ZN_post("},
    };
    int biezacy = 0;
    m_bed.Server().Post(R"(/api/v3/integration/facilities/F9/doctors/D77/addresses/A5/slots/(.+)/book)",
                        [&](const httplib::Request&, httplib::Response& res) {
                            res.status = przypadki[biezacy].status;
                            res.set_content(przypadki[biezacy].odpowiedz, "application/json");
                        });
    Uruchom();
    const QDateTime kiedy(QDate(2026, 12, 21), QTime(9, 30), Qt::UTC);
    for (biezacy = 0; biezacy < int(std::size(przypadki)); ++biezacy) {
        const auto& p = przypadki[biezacy];
        TdmZnanyLekarz dm;
        if (p.blad == nullptr) {
            EXPECT_EQ(dm.NewDoctorBook(kLekarz, kZaklad, 555, kiedy.toLocalTime(), nullptr), p.numer);
        } else {
            try {
                dm.NewDoctorBook(kLekarz, kZaklad, 555, kiedy.toLocalTime(), nullptr);
                ADD_FAILURE() << p.status;
            } catch (const EKvnError& e) {
                EXPECT_TRUE(e.Message().startsWith(QString::fromUtf8(p.blad))) << e.Message().toStdString();
            }
        }
    }
    const FakeHttpRequest ostatni = m_bed.Server().LastRequest();
    EXPECT_EQ(ostatni.Path, QStringLiteral("/") + kDoktor +
                                QStringLiteral("addresses/A5/slots/2026-12-21T09:30:00+00:00/book"));
    const QJsonObject body = QJsonDocument::fromJson(ostatni.Body).object();
    EXPECT_EQ(body.value(QStringLiteral("address_service_id")).toInt(), 555);
    EXPECT_EQ(body.value(QStringLiteral("start")).toString(), QStringLiteral("2026-12-21T09:30:00+00:00"));
    const QJsonObject pacjent = body.value(QStringLiteral("patient")).toObject();
    EXPECT_EQ(pacjent.value(QStringLiteral("surname")).toString(), QStringLiteral("Przychodni"));
    EXPECT_EQ(pacjent.value(QStringLiteral("phone")).toString(), QStringLiteral("999999999"));

    // Refusals are logged with the request, and neither the secret nor the token reaches the log.
    const QString log = TrescDziennika();
    EXPECT_TRUE(log.contains(QStringLiteral("Odmowa rezerwacji w Znanym Lekarzu")));
    EXPECT_TRUE(log.contains(QStringLiteral("ResponseCode : 400")));
    EXPECT_FALSE(log.contains(QString::fromLatin1(kSekret)));
    EXPECT_FALSE(log.contains(QString::fromLatin1(kToken)));
}

TEST_F(ZnanyLekarzTest, ADoctorWithoutAnOfficeOnTheUnitSendsNothing) {
    Uruchom();
    TdmZnanyLekarz dm;
    for (const int zaklad : {63, 0}) {
        try {
            dm.NewDoctorBook(kLekarz, zaklad, 555, QDateTime::currentDateTime(), nullptr);
            ADD_FAILURE() << zaklad;
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Brak/błędne dane Znanego lekarza"));
        }
        EXPECT_THROW(dm.DeleteDoctorBook(kLekarz, zaklad, 1), EKvnError);
    }
    EXPECT_EQ(m_bed.Server().RequestCount(), 0);
}

TEST_F(ZnanyLekarzTest, OnlyANoContentAnswerConfirmsACancel) {
    std::atomic<int> status{204};
    m_bed.Server().Delete("/" + kDoktor + "addresses/A5/bookings/4711",
                          [&](const httplib::Request&, httplib::Response& res) { res.status = status; });
    Uruchom();
    for (const auto& [kod, wynik] : {std::pair{204, true}, {200, false}, {404, false}}) {
        status = kod;
        TdmZnanyLekarz dm;
        EXPECT_EQ(dm.DeleteDoctorBook(kLekarz, kZaklad, 4711), wynik) << kod;
        EXPECT_EQ(dm.ResponseCode(), QString::number(kod));
    }
}

TEST_F(ZnanyLekarzTest, SlotTimesAreEscapedInTheQuery) {
    m_bed.Server().Get("/" + kDoktor + "addresses/A5/slots",
                       [](const httplib::Request&, httplib::Response& res) {
                           res.set_content(R"({"_items":[]})", "application/json");
                       });
    Uruchom();
    TdmZnanyLekarz dm;
    dm.DoctorId = QStringLiteral("D77");
    const QDateTime od(QDate(2026, 12, 21), QTime(8, 0), Qt::UTC);
    EXPECT_EQ(dm.GetDoctorSlots(QStringLiteral("A5"), od.toLocalTime(), od.addSecs(3600).toLocalTime()),
              QStringLiteral(R"({"_items":[]})"));
    EXPECT_EQ(m_bed.Server().LastRequest().Target,
              QStringLiteral("/") + kDoktor +
                  QStringLiteral(
                      "addresses/A5/"
                      "slots?start=2026-12-21T08%3A00%3A00%2B00%3A00&end=2026-12-21T09%3A00%3A00%2B00%3A00"));
    // A failed read raises its text.
    EXPECT_THROW(dm.GetDoctorbookings(QStringLiteral("A5"), od, od), EKvnError);
}

TEST_F(ZnanyLekarzTest, AServerOfAnUnknownAuthorityFailsBeforeAnyRequest) {
    HttpsTestBed obcy;
    program->IniFile.WriteAsString(QStringLiteral("ZNANYLEKARZ"), QStringLiteral("PlikCA"), obcy.CaFile());
    Uruchom();
    TdmZnanyLekarz dm;
    dm.DoctorId = QStringLiteral("D77");
    EXPECT_TRUE(dm.GetDoctorAddresses().isEmpty());
    EXPECT_FALSE(dm.Error().isEmpty());
    EXPECT_EQ(m_bed.Server().RequestCount(), 0);
    EXPECT_TRUE(TrescDziennika().contains(QStringLiteral("Błąd autoryzacji w Znanym Lekarzu")));
    EXPECT_FALSE(TrescDziennika().contains(QString::fromLatin1(kSekret)));
}

TEST_F(ZnanyLekarzTest, AnAnswerOfAnotherShapeIsAnError) {
    const struct {
        const char* odpowiedz;
    } przypadki[] = {{R"({"items":[]})"},
                     {R"({"_items":[{"id":"A5"}]})"},
                     {R"({"_items":[{"id":"A5","name":5}]})"},
                     {"nie json"}};
    int biezacy = 0;
    m_bed.Server().Get("/" + kDoktor + "addresses", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(przypadki[biezacy].odpowiedz, "application/json");
    });
    Uruchom();
    for (biezacy = 0; biezacy < int(std::size(przypadki)); ++biezacy) {
        TdmZnanyLekarz dm;
        dm.DoctorId = QStringLiteral("D77");
        EXPECT_THROW(dm.GetDoctorAddresses(), EKvnError) << przypadki[biezacy].odpowiedz;
    }
}

// An answer names patients: while it is read it lies in the user's private folder, readable by
// the user alone, and it is gone afterwards.
TEST_F(ZnanyLekarzTest, TheAnswerFileIsTheUsersAlone) {
    const QDir prywatny(KatalogPrzegladarki());
    const auto pliki = [&prywatny] {
        return prywatny.entryInfoList({QStringLiteral("*.txt")}, QDir::Files | QDir::Hidden);
    };
    QList<QFileDevice::Permissions> wTrakcie;
    m_bed.Server().Get("/" + kDoktor + "addresses", [&](const httplib::Request&, httplib::Response& res) {
        for (const QFileInfo& plik : pliki())
            wTrakcie << QFile::permissions(plik.filePath());
        res.set_content(R"({"_items":[{"id":"A5","name":"Gabinet 5"}]})", "application/json");
    });
    Uruchom();
    const mode_t umask = ::umask(022);
    TdmZnanyLekarz dm;
    dm.DoctorId = QStringLiteral("D77");
    EXPECT_EQ(dm.GetDoctorAddresses(), QStringList{QStringLiteral("A5=Gabinet 5")})
        << dm.Error().toStdString();
    ::umask(umask);
    ASSERT_EQ(wTrakcie.size(), 1);
    EXPECT_EQ(wTrakcie.first() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_TRUE(pliki().isEmpty());
}

// The platform's answers keep the size bound of its section.
TEST_F(ZnanyLekarzTest, AnAnswerBeyondTheSectionsSizeBoundIsAnError) {
    const std::string odpowiedz =
        R"({"_items":[{"id":"A5","name":"Gabinet 5"}])" + std::string(1100 * 1024, ' ') + "}";
    m_bed.Server().Get("/" + kDoktor + "addresses", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(odpowiedz, "application/json");
    });
    Uruchom();
    {
        TdmZnanyLekarz dm;
        dm.DoctorId = QStringLiteral("D77");
        EXPECT_EQ(dm.GetDoctorAddresses(), QStringList{QStringLiteral("A5=Gabinet 5")});
    }
    program->IniFile.WriteAsString(QStringLiteral("ZNANYLEKARZ"), QStringLiteral("MaksRozmiarOdpowiedzi"),
                                   QStringLiteral("1"));
    TdmZnanyLekarz dm;
    dm.DoctorId = QStringLiteral("D77");
    EXPECT_TRUE(dm.GetDoctorAddresses().isEmpty());
    EXPECT_TRUE(dm.Error().contains(QStringLiteral("przekracza dopuszczalny rozmiar 1048576 bajtów")))
        << dm.Error().toStdString();
}

// Deleting an order booked on the platform cancels the booking there first.
TEST_F(ZnanyLekarzTest, DeletingABookedOrderCancelsItsBooking) {
    m_bed.Server().Delete("/" + kDoktor + "addresses/A5/bookings/4712",
                          [&](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    Uruchom();
    constexpr int kZlecenie = 610001;
    Db().Exec(QStringLiteral("DELETE FROM Zlecenia WHERE KLUCZ = ?"), {kZlecenie});
    Db().Exec(
        QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, TYP, STAN, DO_KOGO, WYK_ZAKLAD, ZNANYLEKARZ) "
                       "VALUES (?, 6, 'B', 'D', ?, ?, 4712)"),
        {kZlecenie, kLekarz, kZaklad});
    KvnInteractionScope scope;
    TdmZlecenia dm;
    dm.ZleceniaOtworz(kZlecenie);
    dm.ZleceniaUsun();
    EXPECT_TRUE(scope.Script().Questions().empty());
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Zlecenia WHERE KLUCZ = ?", {kZlecenie}), 0);
    EXPECT_EQ(m_bed.Server().LastRequest().Method, QStringLiteral("DELETE"));
}

} // namespace
