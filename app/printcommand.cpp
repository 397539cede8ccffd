/*
 * Implements qel-cli print: checks the options and OUT's extension before loading, loads through
 * the caller's callback, applies and settles the input words, then starts a display-less Qt
 * application and draws the page into a temporary file that replaces OUT only when everything
 * succeeded.
 */
#include "printcommand.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/appcontext.h"
#include "core/clamppanel.h"
#include "core/engine.h"
#include "editor/guidevicelst.h"
#include "gui/qtpainter.h"
#include "platform/numtext.h"
#include "printing/page.h"

namespace qel {

namespace {

constexpr int ExitUsage = 1;
constexpr int ExitFile = 2;
// A PDF page is drawn as a 600 dpi printer would draw it.
constexpr int PdfDpi = 600;
// At 8 a picture is 11568 by 8064 pixels, eight times the help's base size.
constexpr double MaxScale = 8;

enum class TFormat { Pdf, Svg, Png };

int PrintUsage(const char* why) {
  if (why) std::fprintf(stderr, "%s\n", why);
  std::fputs("usage: qel-cli print FILE OUT [--words W...] [--scale S]\n", stderr);
  return ExitUsage;
}

// Compared in lower case, so OUT.PDF counts as pdf; any other suffix leaves format unset.
bool FormatOf(const std::string& out, TFormat& format) {
  const QString suffix = QFileInfo(QString::fromStdString(out)).suffix().toLower();
  if (suffix == "pdf")
    format = TFormat::Pdf;
  else if (suffix == "svg")
    format = TFormat::Svg;
  else if (suffix == "png")
    format = TFormat::Png;
  else
    return false;
  return true;
}

// A hexadecimal input word of 1 to 8 digits.
bool ParseWord(const std::string& text, std::int32_t& value) {
  // Sign, blank and prefix characters are refused first, so only bare digits reach TryStrToInt
  // behind the "$".
  return !text.empty() && text.size() <= 8 && text.find_first_of("$xX+- ") == std::string::npos &&
         TryStrToInt("$" + text, value);
}

void Paint(QPainter& q, const TGUIDeviceLst& k, const TPageDevice& device) {
  TQtPainter painter(q);
  PaintPage(painter, k, device);
}

// Draws the page into `file`; false when a writer could not draw.
bool Draw(QSaveFile& file, TFormat format, const TGUIDeviceLst& k, double scale) {
  switch (format) {
    case TFormat::Pdf: {
      // The writer's resolution equals the page device's, so page coordinates map one to one onto
      // the PDF; zero margins give the page code the whole sheet.
      QPdfWriter pdf(&file);
      pdf.setResolution(PdfDpi);
      pdf.setTitle(QStringLiteral("qel"));
      pdf.setCreator(QStringLiteral("qel"));
      pdf.setPageSize(QPageSize(QPageSize::A4));
      pdf.setPageOrientation(QPageLayout::Landscape);
      pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
      QPainter q;
      if (!q.begin(&pdf)) return false;
      Paint(q, k, TPageDevice::Paper(PdfDpi));
      return q.end();
    }
    case TFormat::Svg: {
      const TPageDevice device = TPageDevice::Paper(127 * scale);
      QSvgGenerator svg;
      svg.setOutputDevice(&file);
      // Size and view box are both the page's pixel size, so one SVG unit is one page pixel.
      svg.setSize(QSize(device.Width(), device.Height()));
      svg.setViewBox(QRect(0, 0, device.Width(), device.Height()));
      svg.setTitle(QStringLiteral("qel"));
      QPainter q;
      if (!q.begin(&svg)) return false;
      q.fillRect(0, 0, device.Width(), device.Height(), Qt::white);
      Paint(q, k, device);
      return q.end();
    }
    case TFormat::Png: {
      const TPageDevice device = TPageDevice::Paper(127 * scale);
      QImage image(device.Width(), device.Height(), QImage::Format_RGB32);
      if (image.isNull()) return false;
      image.fill(Qt::white);
      {
        QPainter q(&image);
        Paint(q, k, device);
      }
      return image.save(&file, "PNG");
    }
  }
  return false;
}

}  // namespace

int PrintCommand(int argc, char** argv,
                 const std::function<TGUIDeviceLst*(const std::string&)>& load) {
  if (argc < 4) return PrintUsage(nullptr);
  const std::string in = argv[2], out = argv[3];
  std::vector<std::int32_t> words;
  double scale = 1;
  for (int i = 4; i < argc; ++i) {
    if (std::strcmp(argv[i], "--scale") == 0) {
      if (i + 1 >= argc) return PrintUsage("--scale needs a number");
      char* end = nullptr;
      scale = std::strtod(argv[++i], &end);
      // end points at the first character strtod did not use, so "2x" is refused; NaN, infinity,
      // "0" and "9" are refused too, while "0.5" is accepted.
      if (!end || *end || !std::isfinite(scale) || scale <= 0 || scale > MaxScale)
        return PrintUsage("--scale takes a number above 0 and at most 8");
    } else if (std::strcmp(argv[i], "--words") == 0) {
      // --words takes arguments up to the next one starting with "--", so "--words --scale 2"
      // applies no words.
      while (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) {
        std::int32_t w;
        if (!ParseWord(argv[++i], w)) {
          std::fprintf(stderr, "not a hexadecimal word: %s\n", argv[i]);
          return ExitUsage;
        }
        words.push_back(w);
      }
    } else {
      return PrintUsage((std::string("unknown option: ") + argv[i]).c_str());
    }
  }
  TFormat format;
  if (!FormatOf(out, format)) {
    std::fprintf(stderr, "cannot print to %s: the name must end in .pdf, .svg or .png\n",
                 out.c_str());
    return ExitUsage;
  }

  // The callback reports its own failures, so only the exit code is left to give.
  TGUIDeviceLst* k = load(in);
  if (!k) return ExitFile;
  // An empty circuit is refused before OUT is opened, so an existing OUT stays as it was.
  if (NothingToPrint(*k)) {
    std::fprintf(stderr, "%s\n", k->Ctx.Msgs.Get(63).c_str());
    return ExitFile;
  }
  // Each word is settled before the next, so the page shows the levels after the last one.
  for (std::int32_t w : words) {
    k->InputPanel->WriteValue(w);
    Recalculate(*k);
  }

  // Text needs a font database, which comes with an application object; no display is needed.
  // The toolkit's chatter about its environment is no concern of a script: only its errors
  // reach standard error.
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Installed before the application object, so its start-up messages are filtered as well.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
      std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  });
  // Qt sees only the program name, so qel-cli's arguments are never taken as Qt options; argc and
  // argv must stay valid while app lives.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QGuiApplication app(qtArgc, qtArgv);

  // The page is written to a temporary file beside OUT and renamed over it when complete, so
  // OUT never holds half a page.
  QSaveFile file(QString::fromStdString(out));
  if (!file.open(QIODevice::WriteOnly)) {
    std::fprintf(stderr, "cannot write %s: %s\n", out.c_str(),
                 file.errorString().toLocal8Bit().constData());
    return ExitFile;
  }
  if (!Draw(file, format, *k, scale)) {
    // Cancelling and then committing drops the temporary file without touching OUT.
    file.cancelWriting();
    file.commit();
    std::fprintf(stderr, "cannot draw the page into %s\n", out.c_str());
    return ExitFile;
  }
  if (!file.commit()) {
    std::fprintf(stderr, "cannot write %s: %s\n", out.c_str(),
                 file.errorString().toLocal8Bit().constData());
    return ExitFile;
  }
  return 0;
}

}  // namespace qel
