#pragma once
#include <memory>

#include "packaging/DocumentSigner.h"
#include "packaging/HashAlgorithm.h"
#include "packaging/MxfXmlWriter.h"
#include "packaging/PackagingSources.h"
#include "packaging/TrackInfo.h"
#include "packaging/XercesSession.h"

namespace vantrel::packaging {

/// Writes the packaging documents of one package into its directory, in the standard its
/// composition names (the Interop documents unless it names SMPTE), in this order: the
/// composition playlist (CPL_<id>.xml), the packing list (PKL_<id>.xml, which digests every track
/// file and the playlist), the asset map (ASSETMAP, or ASSETMAP.xml in SMPTE) and the volume index
/// (VOLINDEX, or VOLINDEX.xml). Every file is digested once: a SMPTE playlist carries the track
/// files' digests, so there they are read before the playlist is written.
///
/// Use once per export, after the passes. Any failure ends Write where it happens and propagates as
/// an exception: the documents written before stay, the later ones are not written. A document that
/// cannot be created raises base::IOException "Could not open file <path> for writing."; a
/// track file that cannot be opened raises the read stream's std::runtime_error; a file that ends
/// early while it is digested raises base::IOException naming it.
///
/// The writer holds a Xerces-C initialisation of its own for its whole life.
class InteropXmlWriter : public packaging::MxfXmlWriter {
public:
    /// Copies both descriptions. A null hash makes the writer use (and own) its own SHA1Algorithm;
    /// otherwise the writer uses the given engine, which must outlive it, and never deletes it.
    InteropXmlWriter(const packaging::PictureTrackInfo& picture, const packaging::SoundTrackInfo& sound,
                     packaging::HashAlgorithm* hash);
    /// The same with the given sources of identifiers and issue dates.
    InteropXmlWriter(const packaging::PictureTrackInfo& picture, const packaging::SoundTrackInfo& sound,
                     packaging::HashAlgorithm* hash, PackagingSources sources);
    ~InteropXmlWriter() override;

    /// Signs the playlist and the packing list with `signer` (a SMPTE package's; Interop documents
    /// are never signed here). Call before Write.
    void SignWith(std::shared_ptr<const DocumentSigner> signer) { _signer = std::move(signer); }

    /// Takes the packing list's identifier, then the playlist's, from the package or else from the
    /// identifier source, then writes the four documents, each put on the disk.
    void Write(const packaging::PackageInfo& package) override;

private:
    XercesSession _xerces;
    packaging::PictureTrackInfo _picture;
    packaging::SoundTrackInfo _sound;
    std::unique_ptr<packaging::HashAlgorithm> _ownedHash;  // set when the writer made _hash itself
    packaging::HashAlgorithm* _hash;
    PackagingSources _sources;
    std::shared_ptr<const DocumentSigner> _signer;
};

}  // namespace vantrel::packaging
