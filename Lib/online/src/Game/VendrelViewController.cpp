#include "VendrelViewController.h"

#include "CVendrel.h"
#include "VDRServices.h"

#include <cstring>

namespace {

// Length of the UTF-8 sequence a lead byte starts; 0 for a byte that cannot lead.
int SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

bool ValidUtf8(const char* text, size_t length)
{
    for (size_t i = 0; i < length;) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const int n = SequenceLength(lead);
        if (n == 0 || i + size_t(n) > length)
            return false;
        for (int k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + size_t(k)]) & 0xC0) != 0x80)
                return false;
        i += size_t(n);
    }
    return true;
}

} // namespace

VendrelViewController::VendrelViewController(char* text, int maxLength, bool isView, bool isPassword, int width,
                                             int middle)
    : m_text(text), m_maxlen(maxLength < 0 ? 0 : maxLength), m_isView(isView), m_isPwd(isPassword),
      m_width(width), m_middle(middle), m_frame{0, 0, 0, 0}
{
    // The keyboard comes up in the game's orientation.
    vdrSetOrientation(vdr_isLandscapeRight ? 1 : 0);
}

VendrelViewController::~VendrelViewController()
{
    host::TextEntryEnd(this);
}

void VendrelViewController::myInit()
{
    m_content = m_text ? std::string(m_text, strnlen(m_text, size_t(m_maxlen))) : std::string();
    m_bCreated = true;
    m_bHidden = true;
    Layout();
    BeginEditing();
}

void VendrelViewController::Layout()
{
    // The control lies across the portrait surface, turned a quarter to read
    // in landscape: its centre along the long side is m_middle, measured
    // from the other end when the device is turned the other way.
    const int middle = vdr_isLandscapeRight ? 480 - m_middle : m_middle;
    const int height = m_isView ? 80 : 30;
    const int centreY = m_isView ? 120 : 123;
    m_frame.x = int16_t(middle - m_width / 2);
    m_frame.y = int16_t(centreY - height / 2);
    m_frame.w = int16_t(m_width);
    m_frame.h = int16_t(height);
}

void VendrelViewController::BeginEditing()
{
    m_bEditing = true;
    host::TextEntryBegin(this);
    // The control shows once the keyboard has taken it.
    m_bHidden = false;
}

void VendrelViewController::EndEditing()
{
    m_bEditing = false;
    host::TextEntryEnd(this);
}

void VendrelViewController::onRotateDevice()
{
    if (!m_bCreated)
        return;
    EndEditing();
    Layout();
    BeginEditing();
}

void VendrelViewController::clickOK()
{
    m_bHidden = true;
    EndEditing();
    if (m_text)
        CopyWholeCharacters(m_text, m_maxlen, m_content);
}

void VendrelViewController::clickBack()
{
    m_bHidden = true;
    EndEditing();
}

void VendrelViewController::endInput()
{
    m_bHidden = true;
    EndEditing();
    m_bCreated = false;
}

bool VendrelViewController::shouldChangeText(const char* replacement) const
{
    const size_t added = replacement ? std::strlen(replacement) : 0;
    return added == 0 || m_content.size() + added <= size_t(m_maxlen);
}

void VendrelViewController::insertText(const char* utf8)
{
    if (!m_bEditing || !utf8 || !*utf8 || !shouldChangeText(utf8))
        return;
    m_content += utf8;
}

void VendrelViewController::deleteBackward()
{
    if (!m_bEditing || m_content.empty())
        return;
    size_t end = m_content.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(m_content[end]) & 0xC0) == 0x80)
        --end;
    m_content.erase(end);
}

void VendrelViewController::insertReturn()
{
    if (!m_bEditing)
        return;
    if (m_isView) {
        insertText("\n");
        return;
    }
    // Return in a one-line field commits and closes the entry.
    clickOK();
    if (g_pVendrelInstance)
        g_pVendrelInstance->PopVendrelState(true);
}

std::string VendrelViewController::DisplayText() const
{
    if (!m_isPwd)
        return m_content;
    std::string dots;
    for (unsigned char c : m_content)
        if ((c & 0xC0) != 0x80)
            dots += "\xC2\xB7";
    return dots;
}

void VendrelViewController::CopyWholeCharacters(char* text, int maxLength, const std::string& source)
{
    const size_t limit = size_t(maxLength < 0 ? 0 : maxLength);
    std::memset(text, 0, limit + 1);
    size_t length = source.size() < limit ? source.size() : limit;
    // The text stops at its first zero byte, as the buffer will.
    const size_t zero = source.find('\0');
    if (zero != std::string::npos && zero < length)
        length = zero;
    std::memcpy(text, source.data(), length);
    while (length > 0 && !ValidUtf8(text, length))
        text[--length] = 0;
}
