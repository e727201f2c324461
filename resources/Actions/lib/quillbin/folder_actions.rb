# frozen_string_literal: true

module Quillbin
  # The body of the application's own Move Files, Copy Files, Rename & Move Files and Rename & Copy
  # Files actions: every dropped item goes into the folder chosen in the action's options, under a
  # free name, and a click opens that folder.
  module FolderActions
    OPEN_RENAMED_OPTION = 'open_renamed_files'

    def self.dragged(move:, rename:)
      folder = destination_folder or return
      items = Quillbin.items
      names = rename ? new_names(items) : items.map { |item| File.basename(item) }
      return unless names

      move &&= !Quillbin.copy_operation
      placed, failures = deliver(items, names, folder, move)
      open_paths(placed) if rename && Quillbin.option_enabled(OPEN_RENAMED_OPTION)
      report(move, items.length, placed.length, failures, folder)
    end

    def self.clicked
      folder = destination_folder or return
      open_paths([folder])
    end

    def self.destination_folder
      folder = Quillbin.expand_path(Quillbin.option('path', ''))
      return folder if File.directory?(folder)

      Quillbin.error("The folder \"#{folder}\" does not exist. Choose another one in the action's options.",
                     'Folder not found')
      nil
    end

    # Every name is checked before anything is touched, so a bad one leaves all items where they are.
    def self.new_names(items)
      names = Quillbin.renamed_filenames
      bad = names.each_with_index.find { |name, _| !Quillbin.valid_file_name(name) }
      return names unless bad

      name, index = bad
      shown = name.nil? ? 'No new name' : "The new name \"#{name}\""
      Quillbin.error("#{shown} was given for \"#{File.basename(items[index])}\". A name cannot be empty, " \
                     'be "." or "..", or hold "/". Nothing was changed.', 'Invalid name')
      nil
    end

    def self.deliver(items, names, folder, move)
      Quillbin.begin_message("#{move ? 'Moving' : 'Copying'} #{count(items.length)}")
      Quillbin.determinate(true)
      placed = []
      failures = []
      items.each_with_index do |item, index|
        begin
          placed << Quillbin.transfer_item(item, folder, move: move, name: names[index])
        rescue SystemCallError, IOError, ArgumentError => e
          failures << "#{File.basename(item)}: #{e.message}"
        end
        Quillbin.progress((index + 1) * 100.0 / items.length)
      end
      [placed, failures]
    end

    def self.report(move, total, done, failures, folder)
      if failures.empty?
        Quillbin.finish_message("#{move ? 'Moved' : 'Copied'} #{count(total)} to #{File.basename(folder)}")
        Quillbin.no_result
      else
        Quillbin.error("#{failures.join("\n")}\n\n#{done} of #{count(total)} #{move ? 'moved' : 'copied'}.",
                       "Could not #{move ? 'move' : 'copy'} #{count(failures.length)}")
      end
    end

    def self.count(number)
      number == 1 ? '1 item' : "#{number} items"
    end

    def self.open_paths(paths)
      paths.each do |path|
        Process.detach(Process.spawn('xdg-open', path, in: File::NULL, out: File::NULL, err: File::NULL))
      rescue SystemCallError => e
        warn "Could not open #{path}: #{e.message}"
      end
    end

    private_class_method :destination_folder, :new_names, :deliver, :report, :count, :open_paths
  end
end
