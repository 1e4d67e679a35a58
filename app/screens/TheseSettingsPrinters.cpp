// The printers tab: one branch per configured printer (name, link and, for a serial link, its
// speed). A printer's number is its position in the list and lives in its node keys; the tree
// never renumbers printers.
#include "app/screens/TheseSettingsTrees.h"

#include "app/core/AllTexts.h"
#include "app/core/ErrorMng.h"
#include "app/settings/CSettings.h"
#include "app/settings/Captions.h"
#include "platform/CodePage.h"

#include <stdexcept>

namespace {

// The link and speed tags double as key endings: a printer node's key has an empty ending, and its
// children append kLinkTag or kSpeedTag to that key. The tag decides what the menus and the
// read-back do with a node, the key which printer it belongs to.
constexpr const char* kPrinterTag = "AllPrinters";
constexpr const char* kLinkTag = "NetworkConnection";
constexpr const char* kSpeedTag = "NetworkConnectionSpeed";
constexpr int kSerialPortsOffered = 20;

std::string LinkCaption(const std::string& linkText) {
    return AllObjects::Tree_CaptionForKey(0, kLinkTag, linkText, "");
}

std::string SpeedCaption(const std::string& speed) {
    return AllObjects::Tree_CaptionForKey(0, kSpeedTag, speed, "");
}

} // namespace

void TheseSettingsTrees::FillTreeNetwork() {
    TREE_PRINTERSNETWORK_POSITION_ROOT = 1;
    TreePrintersNetwork.Clear();
    filledPrinterKeys_.clear();
    // The tree was just emptied, so the printers get their list positions as numbers: with n - 1
    // printers present, the search for a free number starts at n. The read-back relies on this
    // match when it fetches a printer of the settings by number.
    for (int32_t n = 1; n <= LocalSettings.ThePrinterNetwork.Count(); ++n) {
        Tree_AddAPrinter(&LocalSettings.ThePrinterNetwork.Item(n));
        filledPrinterKeys_.insert(TreePrintersNetwork.TopLevel().back()->Key());
    }
    if (!TreePrintersNetwork.TopLevel().empty())
        TreePrintersNetwork.SetExpanded(*TreePrintersNetwork.TopLevel().front(), true);
}

int16_t TheseSettingsTrees::CountTreePrinters() const {
    int16_t count = 0;
    for (const auto& node : TreePrintersNetwork.TopLevel())
        if (node->Tag.Equals(kPrinterTag)) ++count;
    return count;
}

// The search starts one past the number of printers and goes on while the key is taken; the key
// builder changes n itself. With printers 1, 2 and 3 of which 2 was removed, the count is 2, so it
// starts at 3, finds that taken and moves on.
int16_t TheseSettingsTrees::NextFreePrinterNumber() const {
    int16_t n = static_cast<int16_t>(CountTreePrinters() + 1);
    CollectionPrinterNetwork::BuildAUniqueKeyTree(
        n, "", [&](const std::string& key) { return TreePrintersNetwork.Contains(key); });
    return n;
}

// A null pointer asks for a new printer with default values, whose name contains the number. The
// number comes from the tree, not from the printer passed in.
bool TheseSettingsTrees::Tree_AddAPrinter(const CPrinterNetwork* pcPrinterNetwork) {
    int16_t n = NextFreePrinterNumber();
    const std::string key = CollectionPrinterNetwork::BuildAUniqueKeyTree(n, "");
    CPrinterNetwork fresh;
    if (!pcPrinterNetwork) fresh.SetDefaultValues(n);
    const CPrinterNetwork& printer = pcPrinterNetwork ? *pcPrinterNetwork : fresh;
    ClassComm link;
    printer.TheComm.CopyAllData(link);

    TreeNode& printerNode = TreePrintersNetwork.Add("", key, printer.stPrinterName);
    printerNode.Tag = kPrinterTag;
    TreeNode& linkNode = TreePrintersNetwork.Add(key, key + kLinkTag, LinkCaption(link.StringToDisplay()));
    // A link of another type leaves its node without a tag, so the read-back does not interpret
    // its caption.
    if (link.GlobTypeCommunication == ClassComm::kTypeTcpIp) {
        linkNode.Tag = kLinkTag;
    } else if (link.GlobTypeCommunication == ClassComm::kTypeSerial) {
        linkNode.Tag = kLinkTag;
        // The speed node is a child of the printer, next to the link node and not below it;
        // ChoosePrinter adds or removes it at the same place when the link type changes.
        TreeNode& speed = TreePrintersNetwork.Add(
            key, key + kSpeedTag, SpeedCaption(platform::toDecimal(link.cCommSerialPort.Speed)));
        speed.Tag = kSpeedTag;
    }
    return true;
}

std::vector<SettingsMenuEntry> TheseSettingsTrees::ShowMenuPrintersNetwork(const std::string& tag,
                                                                           const std::string& key) const {
    std::vector<SettingsMenuEntry> entries;
    if (tag == kPrinterTag) {
        // Printer numbers end at 99: past it no printer can be added.
        if (NextFreePrinterNumber() <= LocalSettings.ThePrinterNetwork.ConstIndexLastPrinterNetwork)
            entries.push_back({AllTexts::GetText(1310), key});
        // Counted in nodes, one serial printer makes three (name, link, speed) and two TCP/IP
        // printers make four, so more than three means that another printer remains after the
        // removal.
        if (TreePrintersNetwork.Count() > 3) entries.push_back({AllTexts::GetText(1316), key});
    } else if (tag == kSpeedTag) {
        int16_t index = 1;
        // GetSpeedOneByOne moves index on to the next speed and sets it to -1 when there are no
        // more; the value returned together with -1 is not listed.
        for (int32_t speed = ClassSerialHigh::GetSpeedOneByOne(index); index != -1;
             speed = ClassSerialHigh::GetSpeedOneByOne(index))
            entries.push_back({platform::toDecimal(speed), ""});
    } else {
        // The tags 1000 and 1001 tell ChoosePrinter whether to ask for a TCP/IP address or to take
        // a serial port from the caption.
        entries.push_back({ClassTcpIp::StringTitle(), "1000"});
        for (int port = 1; port <= kSerialPortsOffered; ++port) {
            ClassSerialHigh serial;
            serial.NumPort = static_cast<int16_t>(port);
            entries.push_back({serial.StringToDisplayCOM(), "1001"});
        }
    }
    return entries;
}

void TheseSettingsTrees::ChoosePrinter(const SettingsMenuEntry& entry) {
    TreeNode& node = *TreePrintersNetwork.Selected();
    const std::string tag = node.Tag.Text();
    if (tag == kSpeedTag) {
        TreePrintersNetwork.SetCaption(node, SpeedCaption(entry.caption));
    } else if (tag == kPrinterTag) {
        if (entry.caption == AllTexts::GetText(1310)) {
            if (NextFreePrinterNumber() <= LocalSettings.ThePrinterNetwork.ConstIndexLastPrinterNetwork)
                Tree_AddAPrinter(nullptr);
        } else if (entry.caption == AllTexts::GetText(1316) && TreePrintersNetwork.Count() > 3) {
            // The key must be forgotten because a number can return: after printer 3 of 3 is
            // removed, the next one added gets 3 again and would otherwise inherit the old
            // printer's model. The key is read and the selection dropped before Remove, which ends
            // the node's life.
            filledPrinterKeys_.erase(node.Key());
            TreePrintersNetwork.Select(nullptr);
            TreePrintersNetwork.Remove(node);
        }
    } else if (tag == kLinkTag) {
        const int16_t n = CollectionPrinterNetwork::BuildAUniqueKeyTree_ExtractPrinterNumber(node.Key());
        if (entry.tag == "1001") {
            ClassSerialHigh serial;
            serial.SetDefaultValues();
            serial.ExtractFromStringToDisplay(entry.caption);
            TreePrintersNetwork.SetCaption(node, LinkCaption(serial.StringToDisplayCOM()));
            if (n < 1 || !node.Parent()) return;
            int16_t number = n;
            const std::string speedKey = CollectionPrinterNetwork::BuildAUniqueKeyTree(number, kSpeedTag);
            // A printer that was serial already keeps its speed.
            if (TreePrintersNetwork.Contains(speedKey)) return;
            TreeNode& speed = TreePrintersNetwork.Add(node.Parent()->Key(), speedKey,
                                                      SpeedCaption(platform::toDecimal(serial.Speed)));
            speed.Tag = kSpeedTag;
        } else if (entry.tag == "1000") {
            const std::string answer =
                AskTcpIpAddress(AllObjects::Tree_CaptionForKey(1, kLinkTag, node.Caption(), ""));
            if (answer.empty()) return;
            TreePrintersNetwork.SetCaption(node, LinkCaption(answer));
            if (n < 1) return;
            int16_t number = n;
            // A TCP/IP link has no speed; a speed node left here would still be read back and
            // written to the printer's serial port settings.
            if (TreeNode* speed = TreePrintersNetwork.Find(
                    CollectionPrinterNetwork::BuildAUniqueKeyTree(number, kSpeedTag)))
                TreePrintersNetwork.Remove(*speed);
        }
    }
}

bool TheseSettingsTrees::CanEditInPlace(int tab, const std::string& key) const {
    if (tab != TabPrinters) return false;
    const TreeNode* node = TreePrintersNetwork.Find(key);
    return node && node->Tag.Equals(kPrinterTag);
}

bool TheseSettingsTrees::RenamePrinter(const std::string& key, const std::string& name) {
    // Trimming serves the test alone: an accepted name keeps its outer spaces.
    TreeNode* node = TreePrintersNetwork.Find(key);
    // An empty name would end the stored list of printers at the next start.
    if (!node || !node->Tag.Equals(kPrinterTag) || platform::trim(name).empty()) return false;
    TreePrintersNetwork.SetCaption(*node, name);
    return true;
}

void TheseSettingsTrees::FillSettingsFromTreePrintersNetwork(CollectionPrinterNetwork& out) const {
    out.RemoveAll();
    const auto readNode = [&](const TreeNode& node) {
        const int16_t n = CollectionPrinterNetwork::BuildAUniqueKeyTree_ExtractPrinterNumber(node.Key());
        if (n < 1) throw std::runtime_error("the tree node " + node.Key() + " names no printer");
        while (out.Count() < n)
            out.Add(std::string());
        CPrinterNetwork& printer = out.Item(n);
        const std::string tag = node.Tag.Text();
        if (tag == kPrinterTag) {
            // A printer of the list keeps what the tree does not show (model, the other link).
            if (filledPrinterKeys_.count(node.Key()) && n <= LocalSettings.ThePrinterNetwork.Count()) {
                LocalSettings.ThePrinterNetwork.Item(n).CopyAllData(printer);
                const int32_t type = printer.TheComm.GlobTypeCommunication;
                // The link node of such a printer has no tag and its caption is not read back, so
                // the link falls back to its defaults.
                if (type != ClassComm::kTypeTcpIp && type != ClassComm::kTypeSerial)
                    printer.TheComm.SetDefaultValues();
            }
            printer.stPrinterName = node.Caption();
        } else if (tag == kLinkTag) {
            printer.TheComm.AffectConnection(AllObjects::Tree_CaptionForKey(1, kLinkTag, node.Caption(), ""));
        } else if (tag == kSpeedTag) {
            const std::string value = AllObjects::Tree_CaptionForKey(1, kSpeedTag, node.Caption(), "");
            const auto speed = platform::parseInteger(platform::trim(value));
            // The speed is stored in 32 bits: 9600 passes, while 0, -1, 2147483648 or plain text
            // throws, and cmdOK_Click then takes nothing over.
            if (!speed || *speed <= 0 || *speed > INT32_MAX)
                throw std::runtime_error("the speed of printer " + platform::toDecimal(n) +
                                         " is not a number");
            printer.TheComm.cCommSerialPort.Speed = static_cast<int32_t>(*speed);
        }
    };
    // A printer node must be read before its children: it copies the whole stored printer, link
    // included, and the children then overwrite link and speed with what the tree shows.
    for (const auto& top : TreePrintersNetwork.TopLevel()) {
        readNode(*top);
        for (const auto& child : top->Children())
            readNode(*child);
    }
}
