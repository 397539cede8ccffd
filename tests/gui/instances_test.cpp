// Running windows that know each other: three real qel processes (offscreen, answering their
// own boxes) in a private registry folder, spoken to through their socket protocol, and one
// main window in this process that opens a file another process shows.

#include "gui/instances.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "commands/filecommands.h"
#include "gui/uqel.h"

using namespace qel;

namespace {

// One request, the whole reply (the peer closes after it), or empty after `ms`.
QByteArray Ask(const QString& socket, const QByteArray& request, int ms = 3000) {
  QLocalSocket s;
  s.connectToServer(socket);
  if (!s.waitForConnected(ms)) return {};
  s.write(request);
  s.flush();
  QByteArray reply;
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms && s.state() == QLocalSocket::ConnectedState) {
    s.waitForReadyRead(50);
    reply += s.readAll();
  }
  return reply + s.readAll();
}

QString Contents(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QStringList Lines(const QByteArray& reply) {
  return QString::fromUtf8(reply).split('\n', Qt::SkipEmptyParts);
}

}  // namespace

class TInstancesTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir fDir;
  QString fFolder;  // the registry folder
  QStringList fFiles;
  std::vector<std::unique_ptr<QProcess>> fProcs;

  // The socket of the process that shows fFiles[i].
  QString SocketOf(int i) {
    const QString want = QFileInfo(fFiles[i]).fileName();
    for (const QString& name : QDir(fFolder).entryList({"qel-*"}, QDir::System)) {
      const QString path = fFolder + "/" + name;
      if (QString::fromUtf8(Ask(path, "qel/1 title\n", 1000)).contains(want)) return path;
    }
    return {};
  }
  QByteArray StampOf(const QString& socket) {
    return Lines(Ask(socket, "qel/1 title\n")).value(0).section(' ', 2, 2).toUtf8();
  }

 private slots:
  void initTestCase() {
    QVERIFY(fDir.isValid());
    ::chmod(fDir.path().toLocal8Bit().constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", fDir.path().toLocal8Bit());
    qputenv("QEL_HOME", fDir.path().toLocal8Bit());
    fFolder = fDir.path() + "/qel";
    for (const char* name : {"halfadder.qel", "srlatch.qel", "ring.qel"}) {
      const QString to = fDir.path() + "/" + name;
      QVERIFY(QFile::copy(QString(QEL_SAMPLES) + "/" + name, to));
      fFiles << to;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QEL_UNATTENDED", "1");
    for (const QString& f : fFiles) {
      auto p = std::make_unique<QProcess>();
      p->setProcessEnvironment(env);
      p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
      p->start(QEL_BINARY, {f});
      QVERIFY(p->waitForStarted());
      fProcs.push_back(std::move(p));
    }
    QTRY_VERIFY_WITH_TIMEOUT(
        !SocketOf(0).isEmpty() && !SocketOf(1).isEmpty() && !SocketOf(2).isEmpty(), 20000);
  }

  void cleanupTestCase() {
    for (auto& p : fProcs) {
      p->kill();
      p->waitForFinished();
    }
  }

  // Each window lists the three, numbered 1 to 3, itself first and disabled.
  void EachWindowListsAllThreeItselfFirst() {
    for (int i = 0; i < 3; ++i) {
      const QStringList lines = Lines(Ask(SocketOf(i), "qel/1 list\n"));
      QCOMPARE(lines.value(0), QString("qel/1 ok 3"));
      QCOMPARE(lines.size(), 4);
      QVERIFY2(lines[1].startsWith("0 1 qel-") && lines[1].contains(fFiles[i]),
               qPrintable(lines[1]));
      QVERIFY(lines[2].startsWith("1 2 qel-"));
      QVERIFY(lines[3].startsWith("1 3 qel-"));
      for (const QString& f : fFiles) QVERIFY(lines.join('\n').contains(f));
    }
  }

  // Requests that are not requests are dropped; the window answers the next one at once.
  void GarbageIsIgnored() {
    const QString s = SocketOf(0);
    QVERIFY(Ask(s, "hello\n", 500).isEmpty());
    QVERIFY(Ask(s, "qel/2 title\n", 500).isEmpty());
    QVERIFY(Ask(s, "qel/1 run Action;rm\n", 500).isEmpty());
    QVERIFY(Ask(s, QByteArray(100000, 'x'), 500).isEmpty());
    QLocalSocket silent;  // connects and never says anything
    silent.connectToServer(s);
    QVERIFY(silent.waitForConnected(1000));
    QElapsedTimer t;
    t.start();
    QVERIFY(Lines(Ask(s, "qel/1 title\n")).value(0).startsWith("qel/1 ok "));
    QVERIFY(t.elapsed() < 1000);
  }

  // A window that does not answer (stopped) is left out of the list, not waited for.
  void AWindowThatDoesNotAnswerIsLeftOut() {
    const QString asker = SocketOf(1);
    const auto pid = static_cast<pid_t>(fProcs[0]->processId());
    QCOMPARE(::kill(pid, SIGSTOP), 0);
    // Stopped for sure before the question is asked.
    QTRY_VERIFY(Contents(QString("/proc/%1/stat").arg(pid)).section(' ', 2, 2) == "T");
    QElapsedTimer t;
    t.start();
    const QStringList lines = Lines(Ask(asker, "qel/1 list\n"));
    const qint64 took = t.elapsed();
    ::kill(pid, SIGCONT);
    QCOMPARE(lines.value(0), QString("qel/1 ok 2"));
    QVERIFY(!lines.join('\n').contains(fFiles[0]));
    QVERIFY2(took < 2000, qPrintable(QString::number(took)));
  }

  // Files in the folder that are not sockets of this user are neither listed nor contacted.
  void ForeignFilesAreNotListed() {
    QFile plain(fFolder + "/qel-0-0");
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("qel/1 ok 9 intruder\n");
    plain.close();
    QLocalServer foreign;
    const QString foreignPath = fFolder + "/qel-1-1";
    QVERIFY(foreign.listen(foreignPath));
    const bool foreignUser =
        ::getuid() == 0 && ::chown(foreignPath.toLocal8Bit().constData(), 65534, 65534) == 0;
    TFormQEL form;
    QVERIFY(form.StartInstanceRegistry());
    form.RefreshWindowList();
    // This window and the three processes.
    QCOMPARE(form.WindowListEntries().size(), std::size_t(4));
    if (foreignUser) QVERIFY(!foreign.waitForNewConnection(0));  // never contacted
    QFile::remove(plain.fileName());
    foreign.close();
  }

  // Opening a file another window shows brings that window forward and starts nothing.
  void OpenInNewWindowActivatesTheWindowThatShowsTheFile() {
    TFormQEL form;
    QVERIFY(form.StartInstanceRegistry());
    const QString marker = fDir.path() + "/started";
    const QString starter = fDir.path() + "/starter.sh";
    QFile script(starter);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(QString("#!/bin/sh\ntouch '%1'\n").arg(marker).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    form.Window.Files->Executable = starter.toStdString();
    const QString target = SocketOf(1);
    const QByteArray before = StampOf(target);
    QTest::qWait(5);
    form.Window.Files->OpenInNewWindow(fFiles[1].toStdString());
    QTRY_VERIFY(StampOf(target) != before);
    QTest::qWait(300);
    QVERIFY(!QFile::exists(marker));
    // A file no window shows starts a new one.
    const QString other = fDir.path() + "/other.qel";
    QVERIFY(QFile::copy(fFiles[0], other));
    form.Window.Files->OpenInNewWindow(other.toStdString());
    QTRY_VERIFY(QFile::exists(marker));
  }

  // "Close all" asks every other window; a modified one asks its user (here: Cancel) and stays.
  void CloseAllClosesTheOthersAModifiedOneMayRefuse() {
    const QString a = SocketOf(0), b = SocketOf(1);
    QVERIFY(Lines(Ask(b, "qel/1 run ActionCreateINClamp\n")).value(0) == "qel/1 ok");
    QTRY_VERIFY(QString::fromUtf8(Ask(b, "qel/1 title\n")).trimmed().endsWith("*"));
    QVERIFY(Lines(Ask(a, "qel/1 run ActionCloseAll\n")).value(0) == "qel/1 ok");
    QVERIFY(fProcs[2]->waitForFinished(10000));
    QTest::qWait(500);
    QCOMPARE(fProcs[1]->state(), QProcess::Running);
    QCOMPARE(fProcs[0]->state(), QProcess::Running);
    QCOMPARE(Lines(Ask(a, "qel/1 list\n")).value(0), QString("qel/1 ok 2"));
  }

  // A window killed outright leaves nothing behind in the next list.
  void AKilledWindowLeavesNoEntry() {
    const QString b = SocketOf(1);
    fProcs[1]->kill();
    QVERIFY(fProcs[1]->waitForFinished());
    QCOMPARE(Lines(Ask(SocketOf(0), "qel/1 list\n")).value(0), QString("qel/1 ok 1"));
    QVERIFY(!QFile::exists(b));
  }

  // Without a private folder the window stays alone and starts as usual.
  void NoRegistryWithoutAPrivateFolder() {
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir open;
    ::chmod(open.path().toLocal8Bit().constData(), 0700);
    QDir(open.path()).mkdir("qel");
    ::chmod((open.path() + "/qel").toLocal8Bit().constData(), 0755);  // readable by others
    QFile notAFolder(open.path() + "/file");
    QVERIFY(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    for (const QString& runtime : {open.path(), open.path() + "/file"}) {
      qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
      TInstances alone;
      QVERIFY(!alone.Start());
      QCOMPARE(alone.List().size(), std::size_t(1));
    }
    qputenv("XDG_RUNTIME_DIR", saved);
  }
};

QTEST_MAIN(TInstancesTest)
#include "instances_test.moc"
