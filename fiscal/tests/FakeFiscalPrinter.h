#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>
#include <thread>

// A DF300-type printer on the master side of a pseudo-terminal, written from the protocol: it
// answers ENQ with its status byte (idle 0x64, in a transaction 0x66, after the footer 0x65),
// checks the check bytes, answers the status report, the clock and the error-number orders, and
// refuses an order when told to (a status without the success bits, then 1#E<n> to #n). It keeps
// the conversation as a transcript: "> " what the driver sent, "< " what the printer answered,
// bytes outside printable ASCII as \xHH.
class FakeFiscalPrinter {
public:
    FakeFiscalPrinter();
    ~FakeFiscalPrinter();
    FakeFiscalPrinter(const FakeFiscalPrinter&) = delete;
    FakeFiscalPrinter& operator=(const FakeFiscalPrinter&) = delete;

    // The device the driver opens.
    QString SlavePath() const { return m_slavePath; }

    // The next order of this command ("$l", "$e", ...) is refused with the printer's error number.
    void Refuse(const QByteArray& command, int number);
    // No status byte at all.
    void SetSilent(bool silent);
    // Bytes sent before every status byte.
    void SetNoise(const QByteArray& noise);
    // The status report's body after its tag (the receipt number "%n" is filled in).
    void SetReport(const QByteArray& fields);
    // The next answer stops after this many bytes.
    void CutNextAnswer(int bytes);
    // What follows the tag of the error-number answer instead of the number, and of the clock's.
    void SetErrorAnswer(const QByteArray& text);
    void SetClock(const QByteArray& fields);

    QStringList Transcript() const;
    // The bodies of the framed orders received, check bytes included.
    QList<QByteArray> Orders() const;
    int Receipts() const;

    static QString Escape(const QByteArray& bytes);

private:
    void Run();
    void Received(char byte);
    void Order(const QByteArray& body);
    void Reply(const QByteArray& bytes);
    char Status() const;

    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;

    mutable std::mutex m_mutex;
    enum class State { Idle, Transaction, Footer } m_state = State::Idle;
    bool m_refused = false;
    int m_errno = 0;
    QMap<QByteArray, int> m_refusals;
    bool m_silent = false;
    QByteArray m_noise;
    QByteArray m_report =
        "0;1;0;0;0;0;26;1;15/23.00/8.00/5.00/0.00/%n/100.00/50,00/20.00/0.00/0.00/170.00/ABC12345678";
    int m_cut = -1;
    QByteArray m_errorAnswer;
    QByteArray m_clock = "26;1;15;10;30;";
    int m_receipts = 0;
    QStringList m_transcript;
    QList<QByteArray> m_orders;
    QByteArray m_frame;
    bool m_inFrame = false;
    // Answer bytes the line has not taken yet.
    QByteArray m_outbox;
};
