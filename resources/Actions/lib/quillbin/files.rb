# frozen_string_literal: true

module Quillbin
  class InvalidNameError < ArgumentError; end

  # Moving and copying files and folders into a folder without ever overwriting anything: a name
  # that is taken becomes "name 2.ext", "name 3.ext" and so on. The free name is claimed by creating
  # it exclusively, so nothing that appears meanwhile can be replaced; the item then takes its place.
  module Files
    def self.valid_name?(name)
      !name.nil? && !name.empty? && !%w[. ..].include?(name) && !name.include?('/') && !name.include?("\0")
    end

    def self.transfer(source, folder, move:, name: nil)
      name ||= File.basename(source)
      raise InvalidNameError, "\"#{name}\" cannot be used as a file name" unless valid_name?(name)
      raise Errno::ENOENT, folder unless File.directory?(folder)

      stat = File.lstat(source)
      return source if move && same_place?(source, folder, name)

      directory = stat.directory?
      refuse_into_itself(source, folder) if directory
      destination = claim(folder, name, directory)
      remove_original(source, destination) if place(source, destination, move) == :copied && move
      destination
    end

    def self.same_place?(source, folder, name)
      File.basename(source) == name && File.realpath(File.dirname(source)) == File.realpath(folder)
    end

    def self.refuse_into_itself(source, folder)
      inner = File.realpath(folder)
      outer = File.realpath(source)
      return unless inner == outer || inner.start_with?("#{outer}/")

      raise ArgumentError, "#{File.basename(source)} cannot be put into itself"
    end

    def self.claim(folder, name, directory)
      extension = directory ? '' : File.extname(name)
      extension = '' if extension == name
      stem = name.delete_suffix(extension)
      (1..).each do |number|
        candidate = File.join(folder, number == 1 ? name : "#{stem} #{number}#{extension}")
        begin
          directory ? Dir.mkdir(candidate, 0o700) : File.open(candidate, File::WRONLY | File::CREAT | File::EXCL, 0o600).close
          return candidate
        rescue Errno::EEXIST
          next
        end
      end
    end

    # A rename replaces the claimed empty file or folder in one step; another file system needs a
    # copy. Whatever fails, the claimed name is given back and the source is untouched.
    def self.place(source, destination, move)
      if move
        begin
          File.rename(source, destination)
          return :renamed
        rescue Errno::EXDEV
          # copied below
        end
      end
      copy_into(source, destination)
      :copied
    rescue StandardError
      remove_tree(destination)
      raise
    end

    # The original goes only once its copy is complete; a copy is never removed for its sake.
    def self.remove_original(source, destination)
      require 'fileutils'
      FileUtils.rm_r(source)
    rescue SystemCallError => e
      raise IOError, "#{File.basename(source)} was copied to #{destination} but the original could not be removed: #{e.message}"
    end

    # The claimed file is written into, never unlinked first, so nothing can slip in under its name;
    # only a link or a special file needs the claim removed before it is made again.
    def self.copy_into(source, destination)
      require 'fileutils'
      stat = File.lstat(source)
      if stat.file?
        FileUtils.copy_file(source, destination, true)
      elsif stat.directory?
        FileUtils.copy_entry(source, destination, true)
      else
        File.unlink(destination)
        FileUtils.copy_entry(source, destination, true)
      end
    end

    def self.remove_tree(path)
      require 'fileutils'
      FileUtils.rm_rf(path) if File.exist?(path) || File.symlink?(path)
    end

    private_class_method :same_place?, :refuse_into_itself, :claim, :place, :remove_original, :copy_into, :remove_tree
  end
end
