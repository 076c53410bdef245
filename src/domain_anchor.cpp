// Keeps the domain library non-empty while its folders fill up.
namespace velmora { void domainAnchor() {} }
