// What the simulator plans for each request, without a terminal: a table of (fault,
// request) -> the reply's bytes, a pause, a hang-up, a delay; and the fault names
// --fault reads.
#include "link/Protocol.h"
#include "sim/Instrument.h"

#include <QTest>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// An archive of random bytes (fixed seed): every block differs from every other.
const std::vector<uint8_t>& Archive()
{
    // Built once, on first use, and shared by all rows. The standard fixes the output of mt19937
    // for a given seed, so the bytes are the same on every platform; each takes the low 8 bits of
    // a draw.
    static const std::vector<uint8_t> archive = [] {
        std::vector<uint8_t> bytes(archive::kSize);
        std::mt19937 rng(20240607);
        for (uint8_t& b : bytes)
            b = uint8_t(rng());
        return bytes;
    }();
    return archive;
}

// Converts char to uint8_t so that a framed reply can be compared with a plan's byte vector.
std::vector<uint8_t> Bytes(const QByteArray& bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace

// Each row of plans gives a fault, a delay and a request; the test parses the first two into a
// Behaviour, asks PlanReply for a plan and compares it with a reply built separately from the same
// archive block. The other tests cover the parser plans relies on: which texts ParseFault accepts,
// and whether the kFaults table agrees with it.
class TestPlanReply : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void plans_data()
    {
        QTest::addColumn<QString>("fault");  // --fault, empty for none
        QTest::addColumn<QString>("delay");  // --delay-at, empty for none
        QTest::addColumn<bool>("framed");    // false: --no-crc
        // Faults and delays go by this number, not by the block's address. In most rows the two
        // agree as request = 2 * page + half, for example 511 = 2 * 255 + 1, but "unframed" asks
        // for page 3, half 1 as request 0.
        QTest::addColumn<int>("request");    // counted from 0
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("half");
        // The bytes: "reply" as the instrument frames it, "none", "one short", "one
        // over" (a 00 more), "garbage" (the reply's length, other bytes).
        QTest::addColumn<QString>("bytes");
        QTest::addColumn<int>("pauseAfter");
        QTest::addColumn<int>("hangupAfter");
        QTest::addColumn<int>("delayMs");
        // clang-format off
        QTest::newRow("no fault") << "" << "" << true << 0 << 0 << 0 << "reply" << -1 << -1 << 0;
        QTest::newRow("last block") << "" << "" << true << 511 << 255 << 1 << "reply" << -1 << -1 << 0;
        QTest::newRow("unframed") << "" << "" << false << 0 << 3 << 1 << "reply" << -1 << -1 << 0;
        // This row and the next two show that the fault strikes once: with short@3, requests 2 and
        // 4 get whole replies.
        QTest::newRow("short, its request") << "short@3" << "" << true << 3 << 1 << 1 << "one short" << -1 << -1 << 0;
        QTest::newRow("short, the request before") << "short@3" << "" << true << 2 << 1 << 0 << "reply" << -1 << -1 << 0;
        QTest::newRow("short, the request after") << "short@3" << "" << true << 4 << 2 << 0 << "reply" << -1 << -1 << 0;
        QTest::newRow("long") << "long@3" << "" << true << 3 << 1 << 1 << "one over" << -1 << -1 << 0;
        // The additional byte comes after whatever the reply is, framed or not.
        QTest::newRow("long, unframed") << "long@0" << "" << false << 0 << 0 << 0 << "one over" << -1 << -1 << 0;
        // A pause leaves the bytes whole and only marks a position, 60, in the plan; a hang-up
        // does the same in its own field. In both, -1 means it does not happen.
        QTest::newRow("pause") << "pause@0" << "" << true << 0 << 0 << 0 << "reply" << 60 << -1 << 0;
        QTest::newRow("garbage") << "garbage@5" << "" << true << 5 << 2 << 1 << "garbage" << -1 << -1 << 0;
        QTest::newRow("hangup") << "hangup@7" << "" << true << 7 << 3 << 1 << "reply" << -1 << 60 << 0;
        QTest::newRow("silent, before") << "silent@2" << "" << true << 1 << 0 << 1 << "reply" << -1 << -1 << 0;
        QTest::newRow("silent, its request") << "silent@2" << "" << true << 2 << 1 << 0 << "none" << -1 << -1 << 0;
        // Unlike the other faults, silence lasts: from request 2 on nothing is sent, and request
        // 100 is still unanswered.
        QTest::newRow("silent, ever after") << "silent@2" << "" << true << 100 << 50 << 0 << "none" << -1 << -1 << 0;
        // Silence also cancels a delay set for the same request, so the expected delay is 0 and
        // not 500.
        QTest::newRow("silent, no delay either") << "silent@2" << "2:500" << true << 2 << 1 << 0 << "none" << -1 << -1 << 0;
        QTest::newRow("delay, its request") << "" << "4:250" << true << 4 << 2 << 0 << "reply" << -1 << -1 << 250;
        QTest::newRow("delay, the next") << "" << "4:250" << true << 5 << 2 << 1 << "reply" << -1 << -1 << 0;
        // Other faults and a delay are independent, and one request can carry both.
        QTest::newRow("delay and a fault together") << "short@4" << "4:250" << true << 4 << 2 << 0 << "one short" << -1 << -1 << 250;
        QTest::newRow("a fault at request 0 strikes 0") << "hangup@0" << "" << true << 0 << 0 << 0 << "reply" << -1 << 60 << 0;
        // clang-format on
    }
    void plans()
    {
        QFETCH(QString, fault);
        QFETCH(QString, delay);
        QFETCH(bool, framed);
        QFETCH(int, request);
        QFETCH(int, page);
        QFETCH(int, half);
        QFETCH(QString, bytes);
        QFETCH(int, pauseAfter);
        QFETCH(int, hangupAfter);
        QFETCH(int, delayMs);

        Behaviour behaviour;
        behaviour.framed = framed;
        // With an empty text the parser is not called, and the Behaviour keeps the fault it was
        // constructed with.
        if (!fault.isEmpty())
            QVERIFY(ParseFault(fault.toStdString(), &behaviour.fault));
        if (!delay.isEmpty())
            QVERIFY(ParseDelay(delay.toStdString(), &behaviour));
        // A new generator with a fixed seed for each row makes a plan independent of the rows run
        // before it.
        std::mt19937 rng(1);
        const ReplyPlan plan = PlanReply(Archive(), page, half, request, behaviour, rng);

        const uint8_t* block = Archive().data() + BlockAddress(page, half);
        std::vector<uint8_t> reply = Bytes(framed ? MakeReply(block) : MakeUnframedReply(block));
        // Framed and unframed replies have the same length. The check also guarantees that
        // pop_back below has a byte to remove.
        QCOMPARE(int(reply.size()), wire::kReplySize);
        if (bytes == QLatin1String("none")) {
            QVERIFY(plan.bytes.empty());
        } else if (bytes == QLatin1String("garbage")) {
            // Garbage has no fixed expected content: it must match the true reply in length and
            // differ from it somewhere.
            QCOMPARE(plan.bytes.size(), reply.size());
            QVERIFY(plan.bytes != reply);
        } else {
            if (bytes == QLatin1String("one short"))
                reply.pop_back();
            else if (bytes == QLatin1String("one over"))
                reply.push_back(0x00);
            QCOMPARE(plan.bytes, reply);
        }
        QCOMPARE(plan.pauseAfter, pauseAfter);
        QCOMPARE(plan.hangupAfter, hangupAfter);
        QCOMPARE(plan.delayMs, delayMs);
    }

    void faultTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // QTestLib checks the type of each value against its column, hence the L suffix on the
        // numbers below.
        QTest::addColumn<long>("at");
        QTest::newRow("a fault") << "short@3" << true << 3L;
        QTest::newRow("the first request") << "silent@0" << true << 0L;
        // The limit is on digits, not on value: nine digits always fit a 32-bit long, while
        // 1234567890 would fit too but is refused for its tenth digit.
        QTest::newRow("nine digits") << "pause@123456789" << true << 123456789L;
        QTest::newRow("ten digits") << "pause@1234567890" << false << 0L;
        QTest::newRow("no request") << "short@" << false << 0L;
        QTest::newRow("no @") << "short" << false << 0L;
        QTest::newRow("no kind") << "@3" << false << 0L;
        QTest::newRow("negative") << "short@-1" << false << 0L;
        // Only digits may follow the '@', so even a harmless sign is refused.
        QTest::newRow("plus sign") << "short@+1" << false << 0L;
        QTest::newRow("upper case") << "SHORT@3" << false << 0L;
        QTest::newRow("no such kind") << "nosuch@3" << false << 0L;
        QTest::newRow("blank") << "short @3" << false << 0L;
    }
    void faultTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(long, at);
        Fault fault;
        QCOMPARE(ParseFault(text.toStdString(), &fault), valid);
        // In rows with invalid text the expected number is just a filler, so it is not compared.
        if (valid)
            QCOMPARE(fault.at, at);
    }

    // Every fault of the table is one name that reads back as its kind, and the usage
    // text lists them all.
    void faultTable()
    {
        std::set<std::string> names;
        std::set<FaultKind> kinds;
        for (const FaultName& entry : kFaults) {
            // None means the absence of a fault and must not be selectable by name.
            QVERIFY(entry.kind != FaultKind::None);
            // insert().second is false when the value is already in the set, so a repeated name
            // fails here and a repeated kind on the next line; the message is the entry's name.
            QVERIFY2(names.insert(entry.name).second, entry.name);
            QVERIFY2(kinds.insert(entry.kind).second, entry.name);
            Fault fault;
            // Reading the name back through the parser catches an entry whose name ParseFault does
            // not know or maps to another kind.
            QVERIFY(ParseFault(std::string(entry.name) + "@17", &fault));
            QCOMPARE(fault.kind, entry.kind);
            QCOMPARE(fault.at, 17L);
            QVERIFY(FaultNames().find(entry.name) != std::string::npos);
            QVERIFY(std::string(entry.effect).size() > 0);
        }
    }
};

// These tests need no event loop or application object, so none is created.
QTEST_APPLESS_MAIN(TestPlanReply)
#include "test_plan_reply.moc"
