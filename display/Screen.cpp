/*
 * Turns the screen's size into scale factors, and fits fonts and texts to the pixels those leave.
 * Sizes come from screenSize(), which a forced size overrides, and from them follow the percentage
 * factors used by scaled() and scaledSize(). A separate device scale enlarges the whole design
 * through Qt, and goes into the environment before the application object exists or is changed
 * later by setDeviceScale(). The label functions share one scheme: start at the label's designed
 * pixel size, shrink to a floor, and only then cut, where cutting is allowed.
 */
#include "display/Screen.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QStringList>
#include <QScreen>
#include <QWidget>
#include <private/qhighdpiscaling_p.h>

#include <algorithm>
#include <cmath>

namespace {
QSize forcedSize;
}

QSize screenSize()
{
    // Only the width is tested, because setScreenWidth() forces a size whose height is 0.
    if (forcedSize.width() > 0)
        return forcedSize;
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1920, 1080);
}

int screenWidth()
{
    return screenSize().width();
}

void setScreenWidth(int width)
{
    forcedSize = width > 0 ? QSize(width, 0) : QSize();
}

void setScreenSize(const QSize& size)
{
    forcedSize = size.isEmpty() ? QSize() : size;
}

float displayScaleFactor()
{
    const QSize s = screenSize();
    const float byWidth = scaleFactor(s.width());
    if (s.height() <= 0)
        return byWidth;
    // At 2560×1080 the width gives 133.3 and the height 100, so 100 is used. A height of 0 means
    // that only a width was forced, and the width decides alone.
    const float byHeight = float(double(s.height()) * 100 / 1080);
    return std::min(byWidth, byHeight);
}

double deviceScale(const QSize& physical)
{
    if (physical.isEmpty())
        return 1;
    // 3840×2160 gives 2, while 2560×1080 gives 1 because the smaller ratio counts. Screens below
    // the design are not scaled down here.
    return std::max(1.0, std::min(physical.width() / 1920.0, physical.height() / 1080.0));
}

bool applyDeviceScale(const QSize& physical)
{
    const double s = deviceScale(physical);
    // A factor already in the environment wins, whether a user or an earlier start of the program
    // put it there.
    if (s <= 1 || qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        return false;
    qputenv("QT_SCALE_FACTOR", QByteArray::number(s, 'g', 10));
    // Marks the factor as the program's own, for a restart and for a later
    // change of screen.
    qputenv("TOLVANEO_ESCALA_DA_TELA", "1");
    return true;
}

namespace {
// The scale set while running; 0 until setDeviceScale() succeeds, and until then the environment's
// value is the one in force.
double escalaAtual = 0;
}

double currentDeviceScale()
{
    if (escalaAtual > 0)
        return escalaAtual;
    bool ok = false;
    const double env = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok && env > 0 ? env : 1;
}

void setDeviceScale(double scale)
{
    if (scale <= 0 || scale == currentDeviceScale())
        return;
    // A call into Qt's private headers: the environment variable is read at startup, so changing
    // it now would have no effect on the running program.
    QHighDpiScaling::setGlobalFactor(scale);
    escalaAtual = scale;
}

bool deviceScaleFromScreen()
{
    return !qEnvironmentVariableIsSet("QT_SCALE_FACTOR") || qEnvironmentVariableIsSet("TOLVANEO_ESCALA_DA_TELA");
}

float scaleFactor(int width)
{
    return float(double(width) * 100 / 1920);
}

int scaled(double q, float f)
{
    // Truncates where scaledSize() rounds: at a width of 1366 the factor is about 71.15, so 50
    // becomes 35 here and 36 there.
    return int(std::trunc((q / 100) * double(f)));
}

int scaledSize(double q, float f)
{
    return int(std::lround(q * double(f) / 100));
}

QFont fontPt(const QString& family, int points, bool bold)
{
    QFont font(family);
    // 12 points become 16 pixels. The minimum of 1 is there because Qt rejects a pixel size of 0
    // or less.
    font.setPixelSize(std::max(1, int(std::lround(points * 96.0 / 72.0))));
    font.setBold(bold);
    return font;
}

double escalaDistante()
{
    const QSize s = screenSize();
    // 1920×1080 and 1080×1920 both give 1.
    return std::min(s.width(), s.height()) / 1080.0;
}

QFont comMaiusculas(QFont font, int altura)
{
    int px = std::max(1, altura);
    font.setPixelSize(px);
    // Capitals are shorter than the pixel size, so the size grows a pixel at a time until they
    // reach altura. The limit of four times altura ends the loop for a font whose metrics never
    // get there.
    while (QFontMetrics(font).capHeight() < altura && px < 4 * altura)
        font.setPixelSize(++px);
    return font;
}

QColor storedColor(quint32 bgr)
{
    // Red is in the low byte: 0x00FF0000 is pure blue.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

namespace {

// The pixel size the label was designed with, kept so that each text is
// fitted from it and not from the last one's.
int tamanhoDesenhado(QLabel* label)
{
    // The first call stores the font's size on the label itself, so a font changed by hand after
    // that is not taken as the new base.
    QVariant base = label->property("tolvaneoBasePixelSize");
    if (!base.isValid()) {
        base = label->font().pixelSize();
        label->setProperty("tolvaneoBasePixelSize", base);
    }
    return base.toInt();
}

} // namespace

void setWrappedText(QLabel* label, const QString& text, int maxWidth, int maxHeight)
{
    const int designed = tamanhoDesenhado(label);
    QFont font = label->font();
    font.setPixelSize(designed);
    maxWidth = std::max(1, maxWidth);
    auto altura = [&](const QFont& f) {
        return QFontMetrics(f, label).boundingRect(QRect(0, 0, maxWidth, 0), Qt::TextWordWrap, text).height();
    };
    int size = designed;
    // The floor is 40% in whole pixels: a 30-pixel font stops at 12. At the floor the text is set
    // whole even if it is still too tall.
    while (size > designed * 4 / 10 && altura(font) > maxHeight)
        font.setPixelSize(--size);
    if (label->textFormat() != Qt::PlainText)
        label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (label->font().pixelSize() != size)
        label->setFont(font);
    label->setText(text);
}

void setFittedText(QLabel* label, const QString& text, int maxWidth, int minimo)
{
    // The label may have been wrapped by setWrappedText(); here the text is measured as a single
    // line.
    if (label->wordWrap())
        label->setWordWrap(false);
    const int designed = tamanhoDesenhado(label);
    QFont font = label->font();
    font.setPixelSize(designed);
    maxWidth = std::max(1, maxWidth);
    int size = designed;
    auto advance = [&](const QFont& f) { return QFontMetrics(f, label).horizontalAdvance(text); };
    // With a designed size of 40 and minimo 60 the font stops at 24, and what is still too wide
    // there is elided below.
    while (size > designed * minimo / 100 && advance(font) > maxWidth)
        font.setPixelSize(--size);
    if (label->textFormat() != Qt::PlainText)
        label->setTextFormat(Qt::PlainText);
    if (label->font().pixelSize() != size)
        label->setFont(font);
    const QFontMetrics metrics(font, label);
    label->setText(metrics.horizontalAdvance(text) > maxWidth ? metrics.elidedText(text, Qt::ElideRight, maxWidth)
                                                                : text);
}

namespace {

// The words on lines no wider than the width, each as full as it goes; empty
// when a word alone is wider or more than linhas lines are needed.
QStringList quebrar(const QFontMetrics& fm, const QStringList& palavras, int largura, int linhas)
{
    QStringList out;
    QString atual;
    for (const QString& p : palavras) {
        const QString junto = atual.isEmpty() ? p : atual + QLatin1Char(' ') + p;
        if (fm.horizontalAdvance(junto) <= largura) {
            atual = junto;
            continue;
        }
        // A word wider than the line can't be placed whole, so the entire attempt fails and the
        // caller tries a smaller font or cuts.
        if (atual.isEmpty() || fm.horizontalAdvance(p) > largura)
            return {};
        out << atual;
        atual = p;
    }
    if (!atual.isEmpty())
        out << atual;
    // An empty list also stands for failure, so callers must check separately for a text with no
    // words.
    return out.size() > linhas ? QStringList() : out;
}

} // namespace

bool cabeInteiro(const QFontMetrics& fm, const QString& text, int maxWidth, int linhas)
{
    const QStringList palavras = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return palavras.isEmpty() || !quebrar(fm, palavras, std::max(1, maxWidth), std::max(1, linhas)).isEmpty();
}

QStringList linhasCortadas(const QFontMetrics& fm, const QString& text, int maxWidth, int linhas)
{
    QStringList out;
    QString atual;
    for (const QString& p : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString junto = atual.isEmpty() ? p : atual + QLatin1Char(' ') + p;
        // A new line starts only while one more is left: with linhas 2, everything after the first
        // break piles up on the second line. A word too wide on its own stays on its line and is
        // cut below.
        if (fm.horizontalAdvance(junto) > maxWidth && !atual.isEmpty() && out.size() < linhas - 1) {
            out << atual;
            atual = p;
        } else {
            atual = junto;
        }
    }
    out << atual;
    for (QString& l : out)
        l = fm.elidedText(l, Qt::ElideRight, maxWidth);
    return out;
}

int setTextoInteiro(QLabel* label, const QString& text, int maxWidth, int linhas, int minimoPx)
{
    const int designed = tamanhoDesenhado(label);
    QFont font = label->font();
    maxWidth = std::max(1, maxWidth);
    linhas = std::max(1, linhas);
    const QStringList palavras = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList desenho;
    int size = designed;
    // A minimoPx above the designed size is lowered to it, so that the loop runs at least once.
    for (; size >= std::min(designed, minimoPx); --size) {
        font.setPixelSize(size);
        desenho = quebrar(QFontMetrics(font, label), palavras, maxWidth, linhas);
        if (!desenho.isEmpty() || palavras.isEmpty())
            break;
    }
    if (desenho.isEmpty() && !palavras.isEmpty()) {
        // Whole at no size allowed: cut at the smallest.
        size = std::min(designed, minimoPx);
        font.setPixelSize(size);
        desenho = linhasCortadas(QFontMetrics(font, label), text, maxWidth, linhas);
    }
    if (label->wordWrap())
        label->setWordWrap(false);
    if (label->textFormat() != Qt::PlainText)
        label->setTextFormat(Qt::PlainText);
    if (label->font().pixelSize() != size)
        label->setFont(font);
    label->setText(desenho.join(QLatin1Char('\n')));
    // An empty text still counts as one line.
    return int(std::max<qsizetype>(1, desenho.size()));
}

void setFill(QWidget* widget, const QColor& color)
{
    // Without this a plain child widget would not paint the Window colour of its palette.
    widget->setAutoFillBackground(true);
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, color);
    widget->setPalette(p);
}

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    widget->setPalette(p);
}

namespace {

double luminancia(const QColor& c)
{
    // Undoes the sRGB gamma, as luminance is a weighted sum of linear light and not of the stored
    // channel values.
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

} // namespace

double contraste(const QColor& a, const QColor& b)
{
    const double la = luminancia(a), lb = luminancia(b);
    // The 0.05 keeps the division valid on black and sets the range: white on black is 1.05 / 0.05
    // = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor textoSobre(const QColor& fundo)
{
    // On the grey 128 black gives about 5.3 and white about 3.9, so black is chosen; a tie also
    // goes to black.
    return contraste(fundo, Qt::black) >= contraste(fundo, Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
}
